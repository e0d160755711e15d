#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/TypeName.h"

namespace Engine {

class RoutineScheduler;
namespace DI { class Container; }
class SceneManager;
class TemplateLibrary;

// Where engine services plug into the frame, in this order:
//   BeginFrame (input) -> scene loads -> Physics -> Start -> container ticks -> Update
//   -> routines -> Animation -> LateUpdate -> container late ticks -> PostLateUpdate
//   (audio, UI) -> Render -> end of frame (destroys, deferred scene switch)
enum class FramePhase { BeginFrame, Physics, Animation, PostLateUpdate, Render };

struct HostOptions {
    // Persistent data folder; empty means the platform default.
    std::string DataDirectory;
    // Authored content (Resources/ inside it); empty means the Content folder found beside
    // the executable (see Engine/Platform/ContentLocation.h).
    std::string ContentDirectory;
    bool Headless = true;
    // Leave out the default platform services (file system, settings, application, resources...).
    bool WithoutPlatformServices = false;
};

// Stages of the process-wide load hooks, run once per process before the first scene.
enum class LoadHookStage { ResetStatics, BeforeFirstScene };

// The running engine: the frame loop, scenes, routines, templates and the services the
// platform provides. One exists at a time; Current() reaches it.
class Host {
public:
    explicit Host(HostOptions options = {});
    ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    static Host& Current();
    static bool HasCurrent();

    const HostOptions& Options() const { return options_; }
    SceneManager& Scenes() { return *scenes_; }
    RoutineScheduler& Routines() { return *routines_; }
    TemplateLibrary& Templates() { return *templates_; }

    // One frame with the given real delta (seconds).
    void Step(float deltaSeconds);
    void RunFrames(int frames, float deltaSeconds);
    bool InFrame() const { return inFrame_; }

    using HookId = std::uint64_t;
    HookId AddFrameHook(FramePhase phase, std::function<void()> hook, int order = 0);
    void RemoveFrameHook(HookId id);

    // Services provided by platform backends (physics, audio, input, renderer...).
    template <class T> void Provide(std::shared_ptr<T> service) {
        factories_.erase(std::type_index(typeid(T)));
        services_[std::type_index(typeid(T))] = std::static_pointer_cast<void>(std::move(service));
    }
    // A service made on first use (settings that read a file, the resources that need a registry).
    template <class T> void ProvideLazily(std::function<std::shared_ptr<T>()> factory) {
        services_.erase(std::type_index(typeid(T)));
        factories_[std::type_index(typeid(T))] = [factory = std::move(factory)] {
            return std::static_pointer_cast<void>(factory());
        };
    }
    template <class T> T* Find() const {
        return static_cast<T*>(FindRaw(std::type_index(typeid(T))));
    }
    template <class T> T& Get() const;
    // Provided, possibly not made yet; asking does not make it.
    template <class T> bool Has() const {
        const std::type_index key(typeid(T));
        return services_.count(key) > 0 || factories_.count(key) > 0;
    }
    // The service published under this exact type, or null.
    void* FindService(std::type_index type) const { return FindRaw(type); }
    template <class T> void Remove() {
        services_.erase(std::type_index(typeid(T)));
        factories_.erase(std::type_index(typeid(T)));
    }

    // Binds what game code may take from the platform into a container, as every scene
    // container gets before its installers: IApplication, IStoredSettings, IFileSystem,
    // IUtcClock, IRandomValueSource, IResources, AssetTypeRegistry, IStoreUpdateService
    // (those provided) and the SceneManager.
    void BindPlatformServices(DI::Container& container);

    // Application events, delivered to every live behaviour.
    void NotifyFocus(bool hasFocus);
    void NotifyPause(bool paused);
    void NotifyQuit();

    // Load hooks: registered by subsystems, run once per process by RunLoadHooks.
    static void RegisterLoadHook(LoadHookStage stage, std::string name, std::function<void()> hook);
    // A hook that works on the running host's services; it is handed the host it runs in.
    static void RegisterLoadHook(LoadHookStage stage, std::string name, std::function<void(Host&)> hook);
    static void RunLoadHooks();
    static void ResetLoadHooksForTests();

private:
    struct FrameHook {
        HookId Id;
        FramePhase Phase;
        int Order;
        std::function<void()> Fn;
        bool Removed = false;
    };
    void RunHooks(FramePhase phase);
    void SettleHooks();
    void* FindRaw(std::type_index type) const;
    void ShutDown();

    HostOptions options_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<TemplateLibrary> templates_;
    std::unique_ptr<SceneManager> scenes_;
    mutable std::map<std::type_index, std::shared_ptr<void>> services_;
    mutable std::map<std::type_index, std::function<std::shared_ptr<void>()>> factories_;
    std::vector<FrameHook> hooks_;
    // Hooks added while hooks run join the list once the running phase is over.
    std::vector<FrameHook> addedHooks_;
    int runningHooks_ = 0;
    HookId nextHook_ = 1;
    bool inFrame_ = false;
    Host* previous_ = nullptr;
};

[[noreturn]] void ThrowMissingService(const std::string& name);

template <class T> T& Host::Get() const {
    T* service = Find<T>();
    if (!service) ThrowMissingService(DemangledName(typeid(T)));
    return *service;
}

} // namespace Engine
