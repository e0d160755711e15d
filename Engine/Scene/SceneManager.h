#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Scene.h"

namespace Engine {

class Behaviour;

enum class LoadSceneMode { Single, Additive };

// A scene load in progress. Progress stops at 0.9 while activation is held; once
// AllowSceneActivation is true the scene switches on the next frame, IsDone becomes true
// and Completed is raised.
class AsyncOperation {
public:
    float Progress() const { return progress_; }
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    const std::string& SceneName() const { return sceneName_; }

    Event<AsyncOperation&> Completed;

private:
    friend class SceneManager;
    std::string sceneName_;
    float progress_ = 0.0f;
    bool done_ = false;
    bool allowActivation_ = true;
    int framesLoading_ = 0;
};

using SceneBuilder = std::function<void(Scene&)>;

// Scenes registered by name (their build index is the registration order), the active
// scene, the persistent scene of objects kept across loads, and the life cycle of every
// object and behaviour.
class SceneManager {
public:
    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    void Register(const std::string& name, SceneBuilder builder);
    bool IsRegistered(const std::string& name) const;
    const std::vector<std::string>& SceneNames() const { return names_; }
    int BuildIndexOf(const std::string& name) const;

    // Loads in single mode over the next frames. Unknown names are logged; the
    // operation then never completes.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    // Switches now, or at the end of the current frame when called during one. False, with
    // the reason logged, when the scene cannot be loaded (not registered, no such index).
    bool LoadScene(const std::string& name);
    bool LoadScene(int buildIndex);

    Scene* ActiveScene() const { return active_.get(); }
    Scene& PersistentScene() { return *persistent_; }
    // Where template prototypes live: never live, never unloaded with a load.
    Scene& TemplateScene() { return *templates_; }

    Event<Scene&, LoadSceneMode> SceneLoaded;
    Event<Scene&> SceneUnloaded;

    // --- driven by the engine loop ---
    void ProcessLoads();
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void TickContainers();
    void LateTickContainers();
    void EndOfFrame(float scaledDelta);
    void BroadcastFocus(bool hasFocus);
    void BroadcastPause(bool paused);
    void BroadcastQuit();
    void UnloadAll();
    void SetInFrame(bool inFrame) { inFrame_ = inFrame; }
    // Fills a scene's container from its installers before the scene goes live; true when
    // one was installed whose hooks may run. Injection sits above the scene, so the host
    // hands this in; without it scenes get no container.
    using SceneInstaller = std::function<bool(Scene&)>;
    void SetSceneInstaller(SceneInstaller installer) { sceneInstaller_ = std::move(installer); }

    // --- life cycle, used by GameObject and Component ---
    void Activate(Component& component);
    void Deactivate(Component& component);
    void QueueFree(GameObject& object);
    void QueueFree(Component& component);
    void ScheduleDestroy(GameObject& object, float delaySeconds);
    void MoveToPersistent(GameObject& root);
    std::vector<Behaviour*> LiveBehaviours() const;

private:
    SceneInstaller sceneInstaller_;
    struct PendingLoad {
        std::shared_ptr<AsyncOperation> Operation;
        std::string Name;
    };
    struct DelayedDestroy {
        WeakRef<GameObject> Object;
        float Remaining;
    };

    void SwitchTo(const std::string& name);
    void Unload(std::unique_ptr<Scene>& scene);
    void Activate(Scene& scene);
    void FreeObject(GameObject& object);
    void NotifyDestroyed(GameObject& object);
    void CompactBehaviours();
    void QueueFreeNoFlush(GameObject& object);

    std::vector<std::string> names_;
    std::vector<SceneBuilder> builders_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> templates_;
    std::vector<PendingLoad> loads_;
    std::string deferredSwitch_;
    std::vector<DelayedDestroy> delayed_;
    std::vector<WeakRef<GameObject>> toFree_;
    std::vector<WeakRef<Component>> componentsToFree_;
    std::vector<Behaviour*> behaviours_;
    bool inFrame_ = false;
    bool switching_ = false;
};

} // namespace Engine
