#include "Engine/Host.h"

#include <algorithm>
#include <stdexcept>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/MonoInstaller.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Platform/IStoreUpdateService.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Platform/ContentLocation.h"
#include "Engine/Platform/PlatformServices.h"
#include "Engine/Routines/RoutineScheduler.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Time/Time.h"

namespace Engine {
namespace Detail { extern Host* currentHost; }
namespace {

Host*& current = Detail::currentHost;

struct LoadHook {
    LoadHookStage Stage;
    std::string Name;
    std::function<void()> Fn;
    bool Ran = false;
};

std::vector<LoadHook>& LoadHooks() {
    static std::vector<LoadHook> hooks;
    return hooks;
}

} // namespace

Host::Host(HostOptions options)
    : options_(std::move(options)),
      routines_(std::make_unique<RoutineScheduler>()),
      templates_(std::make_unique<TemplateLibrary>()) {
    if (options_.ContentDirectory.empty()) options_.ContentDirectory = ContentDirectoryOrFirstCandidate();
    previous_ = current;
    current = this;
    Time::Reset();
    scenes_ = std::make_unique<SceneManager>();
    scenes_->SetSceneInstaller([this](Scene& scene) {
        return DI::InstallScene(scene, [this](DI::Container& container) { BindPlatformServices(container); });
    });
    if (!options_.WithoutPlatformServices) InstallPlatformServices(*this);
}

namespace {

// Bound from the host when the host has it; the container does not own it.
template <class T> void BindIfProvided(DI::Container& container, Host& host) {
    if (!host.Has<T>()) return;
    container.Bind<T>().FromMethod([&host](DI::Container&) { return std::shared_ptr<T>(std::shared_ptr<T>(), &host.Get<T>()); });
}

} // namespace

// What game code may take from the platform: it reaches them only through the container.
void Host::BindPlatformServices(DI::Container& container) {
    BindIfProvided<IApplication>(container, *this);
    BindIfProvided<IStoredSettings>(container, *this);
    BindIfProvided<IFileSystem>(container, *this);
    BindIfProvided<IUtcClock>(container, *this);
    BindIfProvided<IRandomValueSource>(container, *this);
    BindIfProvided<IResources>(container, *this);
    BindIfProvided<AssetTypeRegistry>(container, *this);
    BindIfProvided<IStoreUpdateService>(container, *this);
    container.Bind<SceneManager>().FromInstance(*scenes_);
}

Host::~Host() { ShutDown(); }

void Host::ShutDown() {
    // One unload runs every handler while the services and routines are still here; it
    // frees the template prototypes with their scene, so clearing the templates after it
    // destroys nothing more.
    if (scenes_) scenes_->UnloadAll();
    templates_->Clear();
    routines_->StopAll();
    // A hook still running keeps its function until the loop is over.
    if (runningHooks_ > 0) {
        for (FrameHook& hook : hooks_) hook.Removed = true;
    } else {
        hooks_.clear();
    }
    addedHooks_.clear();
    services_.clear();
    scenes_.reset();
    if (current == this) current = previous_;
}

// Walks the list in place, so a frame copies no hook: what is added meanwhile waits in
// addedHooks_ (it first runs in a later phase), what is removed is only marked.
void Host::RunHooks(FramePhase phase) {
    struct Running {
        Host& Self;
        explicit Running(Host& self) : Self(self) { ++Self.runningHooks_; }
        ~Running() {
            if (--Self.runningHooks_ == 0) Self.SettleHooks();
        }
    } running(*this);
    for (std::size_t i = 0; i < hooks_.size(); ++i) {
        if (hooks_[i].Phase != phase || hooks_[i].Removed) continue;
        try {
            hooks_[i].Fn();
        } catch (const std::exception& error) {
            Log::Exception(error, "Engine frame hook");
        }
    }
}

void Host::SettleHooks() {
    std::erase_if(hooks_, [](const FrameHook& h) { return h.Removed; });
    if (addedHooks_.empty()) return;
    std::vector<FrameHook> added;
    added.swap(addedHooks_);
    for (FrameHook& hook : added) {
        hooks_.push_back(std::move(hook));
    }
    std::stable_sort(hooks_.begin(), hooks_.end(), [](const FrameHook& a, const FrameHook& b) {
        return a.Phase != b.Phase ? a.Phase < b.Phase : a.Order < b.Order;
    });
}

void Host::Step(float deltaSeconds) {
    Time::BeginFrame(deltaSeconds);
    inFrame_ = true;
    scenes_->SetInFrame(true);
    RunHooks(FramePhase::BeginFrame);
    scenes_->ProcessLoads();
    RunHooks(FramePhase::Physics);
    scenes_->RunStarts();
    scenes_->TickContainers();
    scenes_->RunUpdates();
    routines_->Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
    RunHooks(FramePhase::Animation);
    scenes_->RunLateUpdates();
    scenes_->LateTickContainers();
    RunHooks(FramePhase::PostLateUpdate);
    RunHooks(FramePhase::Render);
    scenes_->SetInFrame(false);
    inFrame_ = false;
    scenes_->EndOfFrame(Time::DeltaTime());
}

void Host::RunFrames(int frames, float deltaSeconds) {
    for (int i = 0; i < frames; ++i) Step(deltaSeconds);
}

// The application's own flags and events follow, so services that listen to it (the
// settings flush, the pointer capture) hear what the behaviours hear.
void Host::NotifyFocus(bool hasFocus) {
    if (Application* application = Find<Application>()) application->RaiseFocusChanged(hasFocus);
    scenes_->BroadcastFocus(hasFocus);
}
void Host::NotifyPause(bool paused) {
    if (Application* application = Find<Application>()) application->RaisePauseChanged(paused);
    scenes_->BroadcastPause(paused);
}
void Host::NotifyQuit() {
    if (Application* application = Find<Application>()) application->RaiseQuitting();
    scenes_->BroadcastQuit();
}

void Host::RegisterLoadHook(LoadHookStage stage, std::string name, std::function<void()> hook) {
    LoadHooks().push_back({stage, std::move(name), std::move(hook)});
}

void Host::RegisterLoadHook(LoadHookStage stage, std::string name, std::function<void(Host&)> hook) {
    RegisterLoadHook(stage, std::move(name), std::function<void()>([hook = std::move(hook)] { hook(Current()); }));
}

void Host::RunLoadHooks() {
    for (LoadHookStage stage : {LoadHookStage::ResetStatics, LoadHookStage::BeforeFirstScene}) {
        for (auto& hook : LoadHooks()) {
            if (hook.Stage != stage || hook.Ran) continue;
            hook.Ran = true;
            try {
                hook.Fn();
            } catch (const std::exception& error) {
                Log::Exception(error, "Load hook '" + hook.Name + "'");
            }
        }
    }
}

void Host::ResetLoadHooksForTests() { LoadHooks().clear(); }

} // namespace Engine
