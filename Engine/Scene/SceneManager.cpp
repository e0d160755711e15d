/*
 * Runs the life of scenes and components: loading, waking, per-frame hooks and freeing. Behaviours
 * join one shared list when first activated, and the Run methods walk it by index; removal writes
 * null so positions hold until CompactBehaviours closes the gaps. Destroying has two stages:
 * queueing marks and disables, then EndOfFrame sends OnDestroy and frees. A LoadScene call made
 * inside a frame also waits for EndOfFrame, while asynchronous loads advance in ProcessLoads.
 */
#include "Engine/Scene/SceneManager.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Routines/RoutineScheduler.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/SafeCall.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace Engine {
namespace {

// Puts an object before its descendants, so reading the list backwards reaches children before
// their parents.
void CollectSubtree(GameObject& object, std::vector<GameObject*>& out) {
    out.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) CollectSubtree(child->GetGameObject(), out);
}

} // namespace

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("DontDestroyOnLoad", -1, *this)),
      templates_(std::make_unique<Scene>("Templates", -1, *this)) {
    // Being live makes objects created here active at once. The templates scene is left not live,
    // so objects created there stay inactive and their hooks do not run.
    persistent_->live_ = true;
}

SceneManager::~SceneManager() { UnloadAll(); }

void SceneManager::Register(const std::string& name, SceneBuilder builder) {
    const int index = BuildIndexOf(name);
    if (index >= 0) {
        // Registering a known name again swaps the builder but keeps the build index.
        builders_[static_cast<std::size_t>(index)] = std::move(builder);
        return;
    }
    names_.push_back(name);
    builders_.push_back(std::move(builder));
}

bool SceneManager::IsRegistered(const std::string& name) const { return BuildIndexOf(name) >= 0; }

int SceneManager::BuildIndexOf(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    return it == names_.end() ? -1 : static_cast<int>(it - names_.begin());
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    operation->sceneName_ = name;
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        // The operation is returned but not queued, so ProcessLoads never raises Completed for it.
        return operation;
    }
    loads_.push_back({operation, name});
    return operation;
}

bool SceneManager::LoadScene(const std::string& name) {
    if (!IsRegistered(name)) {
        Log::Error("Scene '" + name + "' couldn't be loaded because it is not registered");
        return false;
    }
    if (inFrame_) {
        // Switching now would free objects whose hooks may still be on the call stack. A second
        // request in the same frame replaces the first, and true means accepted, not loaded.
        deferredSwitch_ = name;
        return true;
    }
    SwitchTo(name);
    return true;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(names_.size())) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    return LoadScene(names_[static_cast<std::size_t>(buildIndex)]);
}

void SceneManager::ProcessLoads() {
    // One frame of "loading", then the load waits at 0.9 until activation is allowed.
    for (std::size_t i = 0; i < loads_.size();) {
        // The shared pointer is copied because the entry is erased below while the operation is
        // still needed.
        auto operation = loads_[i].Operation;
        if (operation->framesLoading_ == 0) {
            operation->framesLoading_ = 1;
            operation->progress_ = 0.9f;
            ++i;
            continue;
        }
        if (!operation->allowActivation_) {
            ++i;
            continue;
        }
        const std::string name = loads_[i].Name;
        // The entry leaves the queue before the switch, since scene code run by it may queue
        // further loads. The index is not advanced because the next entry has moved into this
        // position.
        loads_.erase(loads_.begin() + static_cast<std::ptrdiff_t>(i));
        SwitchTo(name);
        operation->progress_ = 1.0f;
        operation->done_ = true;
        operation->Completed.Raise(*operation);
    }
}

void SceneManager::SwitchTo(const std::string& name) {
    const int index = BuildIndexOf(name);
    if (index < 0) return;
    switching_ = true;
    // The old scene is completely gone before the new one is built, so the two never overlap.
    if (active_) Unload(active_);
    active_ = std::make_unique<Scene>(name, index, *this);
    try {
        builders_[static_cast<std::size_t>(index)](*active_);
    } catch (const std::exception& error) {
        // A builder that throws does not cancel the switch: whatever it had created so far is
        // still activated.
        Log::Exception(error, "Building scene '" + name + "'");
    }
    Activate(*active_);
    switching_ = false;
}

void SceneManager::Activate(Scene& scene) {
    Time::MarkLevelLoaded();
    // Installation comes before waking, so services are in place when Awake runs.
    const bool installed = sceneInstaller_ && sceneInstaller_(scene);
    // Set before the roots are woken, so an object created from an Awake hook is activated
    // immediately by CreateGameObject. RootGameObjects returns a copy, which keeps the loop below
    // valid when that happens.
    scene.live_ = true;
    for (GameObject* root : scene.RootGameObjects()) root->RefreshActive(true);
    // A container whose installation failed is half built: its hooks do not run.
    if (ISceneContainer* c = scene.ContainerLifetime(); c && installed) c->Initialize();
    SceneLoaded.Raise(scene, LoadSceneMode::Single);
}

void SceneManager::Unload(std::unique_ptr<Scene>& scene) {
    Scene& s = *scene;
    std::vector<GameObject*> all;
    // Collected before any hook runs, because both the OnDestroy pass and the cleanup pass below
    // need the same list.
    for (GameObject* root : s.RootGameObjects()) CollectSubtree(*root, all);
    // Disable everything, then destroy everything, then dispose the scene's services.
    for (GameObject* root : s.RootGameObjects()) root->MarkDestroyedRecursive();
    for (GameObject* root : s.RootGameObjects()) root->RefreshActive(false);
    s.live_ = false;
    for (GameObject* object : all) NotifyDestroyed(*object);
    if (ISceneContainer* c = s.ContainerLifetime()) c->Dispose();
    // Listeners can still read the scene here: its components have had OnDestroy but are not freed
    // until the reset below.
    SceneUnloaded.Raise(s);
    for (GameObject* object : all) {
        for (const auto& component : object->Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                // The list holds raw pointers, so each one must be cleared before the scene frees
                // its behaviour.
                std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
                if (Host::HasCurrent()) Host::Current().Routines().StopAllOwnedBy(b);
            }
        }
    }
    scene.reset();
    CompactBehaviours();
}

void SceneManager::UnloadAll() {
    loads_.clear();
    if (active_) Unload(active_);
    if (persistent_) {
        Unload(persistent_);
        // A fresh live scene replaces the old one, so the manager can be used again after
        // UnloadAll.
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1, *this);
        persistent_->live_ = true;
    }
    if (templates_) {
        // Templates are dropped without the hook passes of Unload.
        templates_.reset();
        templates_ = std::make_unique<Scene>("Templates", -1, *this);
    }
    behaviours_.clear();
}

void SceneManager::Activate(Component& component) {
    GameObject& object = component.GetGameObject();
    if (!component.awoken_) {
        // Set before the call, so activating the component again from inside Awake cannot run
        // Awake twice.
        component.awoken_ = true;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
            if (!behaviour->registered_) {
                behaviour->registered_ = true;
                // Joining the list before Awake makes waking order the order of Start, Update and
                // LateUpdate. A behaviour created inside this Awake therefore comes after its
                // creator.
                behaviours_.push_back(behaviour);
            }
        }
        SafeCall(component, "Awake", [&] { component.Awake(); });
    }
    // Checked after Awake because that hook may have deactivated or destroyed the object. A
    // component woken on an inactive object gets OnEnable on a later call.
    if (!object.ActiveInHierarchy() || component.IsDestroyed()) return;
    if (component.enabled_ && !component.enableNotified_) {
        component.enableNotified_ = true;
        SafeCall(component, "OnEnable", [&] { component.OnEnable(); });
    }
}

void SceneManager::Deactivate(Component& component) {
    // The flag pairs the hooks: OnDisable runs only after an OnEnable, and once for each.
    if (!component.enableNotified_) return;
    component.enableNotified_ = false;
    if (auto* behaviour = dynamic_cast<Behaviour*>(&component)) {
        // Routines stop before OnDisable, so that hook runs with none of the earlier ones still
        // going.
        if (Host::HasCurrent()) Host::Current().Routines().StopAllOwnedBy(behaviour);
    }
    SafeCall(component, "OnDisable", [&] { component.OnDisable(); });
}

void SceneManager::NotifyDestroyed(GameObject& object) {
    for (const auto& component : object.Components()) {
        Component& c = *component;
        if (auto* behaviour = dynamic_cast<Behaviour*>(&c)) {
            // Cancelled even for a behaviour that never woke, and before OnDestroy, so the hook
            // already sees the token cancelled.
            if (behaviour->destroyToken_) behaviour->destroyToken_->Cancel();
        }
        // A component that never had Awake gets no OnDestroy, and destroyNotified_ limits it to
        // one call whichever path frees the component.
        if (c.awoken_ && !c.destroyNotified_) {
            c.destroyNotified_ = true;
            SafeCall(c, "OnDestroy", [&] { c.OnDestroy(); });
        }
    }
}

void SceneManager::QueueFree(GameObject& object) {
    object.MarkDestroyedRecursive();
    const GameObject* parent = object.Parent();
    // A root has no parent to inherit from, so it is treated as having an active one.
    object.RefreshActive(parent ? parent->ActiveInHierarchy() : true);
    toFree_.emplace_back(&object);
    // Outside a frame the queue is flushed at once, so the caller must not use the object
    // afterwards. The zero delta keeps delayed destroys from advancing.
    if (!inFrame_) EndOfFrame(0.0f);
}

void SceneManager::QueueFree(Component& component) {
    component.MarkDestroyed();
    // Only this component is disabled; its object and the other components stay as they are.
    Deactivate(component);
    componentsToFree_.emplace_back(&component);
    if (!inFrame_) EndOfFrame(0.0f);
}

void SceneManager::ScheduleDestroy(GameObject& object, float delaySeconds) {
    // The weak reference lets the object be freed earlier by other means without leaving a
    // dangling entry.
    delayed_.push_back({WeakRef<GameObject>(&object), delaySeconds});
}

// The object must be a root: only the root lists are updated here, not a parent's list of
// children.
void SceneManager::MoveToPersistent(GameObject& root) {
    if (root.GetScene() == persistent_.get()) return;
    Scene& from = *root.GetScene();
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    from.RemoveRoot(root.GetTransform());
    for (GameObject* go : subtree) {
        // Ownership is flat, so each descendant has to change scene and owner individually.
        // Release must run while scene_ still names the old scene.
        auto owned = go->scene_->Release(*go);
        go->scene_ = persistent_.get();
        persistent_->Adopt(std::move(owned));
    }
    persistent_->AddRoot(root.GetTransform());
    // The persistent scene is live, so an object taken from a scene that is still being built
    // wakes now.
    root.RefreshActive(true);
}

void SceneManager::FreeObject(GameObject& object) {
    std::vector<GameObject*> subtree;
    CollectSubtree(object, subtree);
    // The whole subtree is notified before anything is freed, so an OnDestroy hook can still reach
    // its parents and children.
    for (GameObject* go : subtree) NotifyDestroyed(*go);
    for (GameObject* go : subtree) {
        for (const auto& component : go->Components()) {
            if (auto* b = dynamic_cast<Behaviour*>(component.get())) {
                std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
                if (Host::HasCurrent()) Host::Current().Routines().StopAllOwnedBy(b);
            }
        }
    }
    Transform& t = object.GetTransform();
    Scene& scene = *object.GetScene();
    if (Transform* parent = t.Parent()) {
        auto& siblings = parent->children_;
        // Only the top object needs unlinking, as the links below it disappear with the subtree.
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    } else {
        scene.RemoveRoot(t);
    }
    // Free children before parents' storage goes away; ownership is flat per scene.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* go = *it;
        // For a root A with child B the list is A, B, so B is freed first and then A.
        auto owned = go->scene_->Release(*go);
        owned.reset();
    }
}

void SceneManager::EndOfFrame(float scaledDelta) {
    for (auto& entry : delayed_) {
        // A delay of 0.05 with steps of 0.02 leaves 0.03, then 0.01, and the third call queues the
        // object.
        entry.Remaining -= scaledDelta;
        if (entry.Remaining <= 0.0f) {
            if (GameObject* go = entry.Object.Get()) {
                // QueueFree could call EndOfFrame again outside a frame and change delayed_ during
                // this loop, so the variant without a flush is used.
                if (!go->IsDestroyed()) QueueFreeNoFlush(*go);
            }
        }
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [](const DelayedDestroy& d) { return d.Remaining <= 0.0f || !d.Object; }),
                   delayed_.end());

    // Freeing can run OnDestroy hooks that destroy more; loop until settled.
    for (int guard = 0; guard < 16 && (!toFree_.empty() || !componentsToFree_.empty()); ++guard) {
        // The queue is moved out first, so hooks that destroy more fill a new one for the next
        // pass. After 16 passes the rest stays queued for the next call.
        auto components = std::move(componentsToFree_);
        componentsToFree_.clear();
        for (auto& ref : components) {
            Component* component = ref.Get();
            // Null when the component was queued twice or its object has already been freed.
            if (!component) continue;
            GameObject& owner = component->GetGameObject();
            if (component->awoken_ && !component->destroyNotified_) {
                component->destroyNotified_ = true;
                SafeCall(*component, "OnDestroy", [&] { component->OnDestroy(); });
            }
            if (auto* b = dynamic_cast<Behaviour*>(component)) {
                if (b->destroyToken_) b->destroyToken_->Cancel();
                std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
                if (Host::HasCurrent()) Host::Current().Routines().StopAllOwnedBy(b);
            }
            auto& list = owner.components_;
            // Erasing the owning pointer frees the component, so this must follow its hook and the
            // list cleanup above.
            list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == component; }),
                       list.end());
        }
        auto objects = std::move(toFree_);
        toFree_.clear();
        for (auto& ref : objects) {
            // An object queued together with its ancestor may already be gone; the weak reference
            // then yields null.
            if (GameObject* go = ref.Get()) FreeObject(*go);
        }
    }
    CompactBehaviours();

    if (!deferredSwitch_.empty()) {
        // Taken and cleared before switching, so a request made by a hook during the switch is not
        // wiped out afterwards.
        const std::string name = std::move(deferredSwitch_);
        deferredSwitch_.clear();
        // The switch comes last, once this frame's queued frees have been handled and no list here
        // is being walked.
        SwitchTo(name);
    }
}

void SceneManager::QueueFreeNoFlush(GameObject& object) {
    object.MarkDestroyedRecursive();
    const GameObject* parent = object.Parent();
    object.RefreshActive(parent ? parent->ActiveInHierarchy() : true);
    toFree_.emplace_back(&object);
}

void SceneManager::CompactBehaviours() {
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
}

void SceneManager::RunStarts() {
    // The size is read again on each step, so a behaviour woken by another's Start also starts in
    // this pass. Indexing stays valid when the list grows, where an iterator might not.
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || b->started_ || !b->IsActiveAndEnabled()) continue;
        // Set before the call, so a Start that throws is not tried again.
        b->started_ = true;
        SafeCall(*b, "Start", [&] { b->Start(); });
    }
}

void SceneManager::RunUpdates() {
    // The count is fixed up front, so behaviours added by an Update wait for the next pass. The
    // second bound covers a list that shrinks meanwhile.
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        // Requiring started_ keeps Update from running before Start, for example on a behaviour
        // enabled after RunStarts.
        if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
        SafeCall(*b, "Update", [&] { b->Update(); });
    }
}

void SceneManager::RunLateUpdates() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count && i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (!b || !b->started_ || !b->IsActiveAndEnabled()) continue;
        SafeCall(*b, "LateUpdate", [&] { b->LateUpdate(); });
    }
}

void SceneManager::TickContainers() {
    // Only the active scene's container is driven; the persistent and template scenes are not
    // considered.
    if (active_ && active_->ContainerLifetime()) active_->ContainerLifetime()->Tick();
}

void SceneManager::LateTickContainers() {
    if (active_ && active_->ContainerLifetime()) active_->ContainerLifetime()->LateTick();
}

void SceneManager::BroadcastFocus(bool hasFocus) {
    for (Behaviour* b : LiveBehaviours()) SafeCall(*b, "OnApplicationFocus", [&] { b->OnApplicationFocus(hasFocus); });
}

void SceneManager::BroadcastPause(bool paused) {
    for (Behaviour* b : LiveBehaviours()) SafeCall(*b, "OnApplicationPause", [&] { b->OnApplicationPause(paused); });
}

void SceneManager::BroadcastQuit() {
    for (Behaviour* b : LiveBehaviours()) SafeCall(*b, "OnApplicationQuit", [&] { b->OnApplicationQuit(); });
}

std::vector<Behaviour*> SceneManager::LiveBehaviours() const {
    // Broadcasts loop over this separate copy, so a hook that registers a behaviour does not
    // disturb them; the newcomer misses that message.
    std::vector<Behaviour*> result;
    for (Behaviour* b : behaviours_) {
        if (b && b->IsActiveAndEnabled()) result.push_back(b);
    }
    return result;
}

} // namespace Engine
