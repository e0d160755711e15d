/*
 * Maintains the object tree, which is linked through transforms, and the cached active state that
 * follows from it. SetActive and Reparent both end in RefreshActive, which recomputes the state,
 * has the scene manager activate or deactivate the components and then descends to the children.
 * Hooks and visitors run in the middle of these walks and may change the tree, so the walks go
 * over copies. Destruction is handed to the scene manager.
 */
#include "Engine/Scene/GameObject.h"

#include <algorithm>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

GameObject::GameObject(std::string name, Scene& scene) : name_(std::move(name)), scene_(&scene) {
    auto transform = std::make_unique<Transform>();
    // The raw pointer is taken before the move. The transform stays owned by components_, and the
    // rest of the class relies on transform_ being set.
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Parent() const {
    Transform* parent = transform_->Parent();
    return parent ? &parent->GetGameObject() : nullptr;
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer >= 32) {
        Log::Error("Layer index out of range on '" + name_ + "': " + std::to_string(layer));
        return;
    }
    layer_ = layer;
}

// An index out of range is logged for each object in the subtree and changes none of them.
void GameObject::SetLayerRecursively(int layer) {
    SetLayer(layer);
    for (Transform* child : transform_->Children()) child->GetGameObject().SetLayerRecursively(layer);
}

GameObject& GameObject::CreateChild(std::string name) {
    GameObject& child = scene_->CreateGameObject(std::move(name));
    // Passing false keeps the child's local values, so they now apply relative to this object.
    child.Reparent(this, false);
    return child;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const GameObject* parent = Parent();
    // A root counts as having an active parent. Switching on an object under an inactive parent
    // records activeSelf_ but leaves it inactive in the hierarchy.
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

namespace {

// Scratch lists for activation walks, kept between walks so (de)activating allocates
// nothing once they have grown. Each walk appends its part, reads it by index and cuts
// the list back to where it began; a nested walk (a hook activating another object)
// works above it. Hooks may change the hierarchy, hence a copy at all.
template <class T> class WalkList {
public:
    explicit WalkList(std::vector<T*>& storage) : storage_(storage), begin_(storage.size()) {}
    // If an outer walk holds entries 0 to 2, a nested one begins at 3; with two items it grows the
    // list to 5 and cuts it back to 3 here, leaving the outer entries in place. Reading by index
    // also survives a reallocation caused by the nested walk.
    ~WalkList() { storage_.resize(begin_); }
    WalkList(const WalkList&) = delete;
    WalkList& operator=(const WalkList&) = delete;
    void Push(T* item) { storage_.push_back(item); }
    std::size_t Begin() const { return begin_; }
    std::size_t End() const { return storage_.size(); }
    T* At(std::size_t index) const { return storage_[index]; }

private:
    std::vector<T*>& storage_;
    std::size_t begin_;
};

thread_local std::vector<Component*> walkComponents;
thread_local std::vector<Transform*> walkChildren;

} // namespace

void GameObject::RefreshActive(bool parentActive) {
    const bool nowActive = parentActive && activeSelf_ && !IsDestroyed() && scene_ && scene_->IsLive();
    // Children depend on this value alone from above, so when it is unchanged the whole subtree
    // can be skipped.
    if (nowActive == activeInHierarchy_) return;
    // Stored before any hook runs, so hooks see the new state and a nested call compares against
    // it.
    activeInHierarchy_ = nowActive;
    auto& manager = scene_->Manager();
    // Re-check state after each hook: one may have switched this object back.
    WalkList<Component> components(walkComponents);
    for (const auto& c : components_) components.Push(c.get());
    const std::size_t componentsEnd = components.End();
    for (std::size_t i = components.Begin(); i < componentsEnd; ++i) {
        // A hook that switched the object back has already run its own walk through RefreshActive,
        // so this one gives up.
        if (activeInHierarchy_ != nowActive) break;
        if (nowActive) {
            manager.Activate(*components.At(i));
        } else {
            manager.Deactivate(*components.At(i));
        }
    }
    if (activeInHierarchy_ != nowActive) return;
    WalkList<Transform> children(walkChildren);
    for (Transform* child : transform_->Children()) children.Push(child);
    const std::size_t childrenEnd = children.End();
    for (std::size_t i = children.Begin(); i < childrenEnd; ++i) {
        // The current state is passed instead of nowActive, since a hook in an earlier child may
        // have changed this object meanwhile.
        children.At(i)->GetGameObject().RefreshActive(activeInHierarchy_);
    }
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.gameObject_ = this;
    components_.push_back(std::move(component));
    // Activation comes last, when the component has its owner and is in the list. On an inactive
    // object it waits for RefreshActive.
    if (activeInHierarchy_ && scene_->IsLive()) scene_->Manager().Activate(ref);
}

// A null parent makes the object a root. With worldPositionStays false the local values are kept,
// so the object's place in the world can change with its new parent.
void GameObject::Reparent(GameObject* parent, bool worldPositionStays) {
    Transform& t = *transform_;
    // World values depend on the chain of parents, so they are read before the old link is cut.
    const glm::vec3 worldPosition = t.Position();
    const glm::quat worldRotation = t.Rotation();
    const glm::vec3 worldScale = t.LossyScale();

    // Leave the old place.
    if (Transform* old = t.parent_) {
        auto& siblings = old->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &t), siblings.end());
    } else {
        scene_->RemoveRoot(t);
    }
    t.parent_ = nullptr;

    // Objects belong to the scene of their root.
    Scene* targetScene = parent ? parent->scene_ : scene_;
    if (targetScene != scene_) {
        std::vector<GameObject*> subtree;
        std::function<void(GameObject&)> collect = [&](GameObject& go) {
            subtree.push_back(&go);
            for (Transform* child : go.transform_->Children()) collect(child->GetGameObject());
        };
        // The subtree is gathered in full before any object changes hands between scenes.
        collect(*this);
        for (GameObject* go : subtree) {
            // Release has to be called on the old scene, so it comes before scene_ is overwritten.
            auto owned = go->scene_->Release(*go);
            go->scene_ = targetScene;
            targetScene->Adopt(std::move(owned));
        }
    }

    if (parent) {
        t.parent_ = &parent->GetTransform();
        t.parent_->children_.push_back(&t);
    } else {
        scene_->AddRoot(t);
    }

    if (worldPositionStays) {
        t.localPosition_ = t.parent_ ? t.parent_->InverseTransformPoint(worldPosition) : worldPosition;
        t.localRotation_ = t.parent_ ? glm::normalize(glm::inverse(t.parent_->Rotation()) * worldRotation) : worldRotation;
        const glm::vec3 parentScale = t.parent_ ? t.parent_->LossyScale() : glm::vec3(1.0f);
        // Local scale is world scale divided by parent scale on each axis: world 6 under parent 2
        // gives 3. On an axis where the parent's scale is 0, the world value is used as it is,
        // avoiding a division by zero.
        t.localScale_ = glm::vec3(parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
                                  parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
                                  parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z);
    }
    // The fields above were written directly, so the transform is invalidated by hand.
    t.Invalidate();
    // Done last, so hooks fired by a change of active state find the new links and pose in place.
    RefreshActive(parent ? parent->activeInHierarchy_ : true);
}

void GameObject::VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const {
    VisitImpl(includeInactive, visitor);
}

// Visits an object before its children. False means the visitor asked to stop and ends the whole
// walk; a destroyed or skipped inactive object returns true, so its siblings are still visited.
bool GameObject::VisitImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const {
    if (IsDestroyed()) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visitor(*this)) return false;
    // A visitor may change the hierarchy: walk a copy, kept in the shared scratch list.
    WalkList<Transform> children(walkChildren);
    for (Transform* child : transform_->Children()) children.Push(child);
    const std::size_t childrenEnd = children.End();
    for (std::size_t i = children.Begin(); i < childrenEnd; ++i) {
        if (!children.At(i)->GetGameObject().VisitImpl(includeInactive, visitor)) return false;
    }
    return true;
}

// The object itself is counted, so a childless one gives 1; it gives 0 if destroyed, or if
// inactive with includeInactive false.
int GameObject::HierarchyCount(bool includeInactive) const {
    int count = 0;
    VisitHierarchy(includeInactive, [&](const GameObject&) {
        ++count;
        return true;
    });
    return count;
}

std::string GameObject::HierarchyPath() const {
    std::string path = name_;
    // Ancestors are put in front while climbing: "Hand", then "Arm/Hand", then "Body/Arm/Hand".
    for (const GameObject* go = Parent(); go; go = go->Parent()) path = go->name_ + "/" + path;
    return path;
}

// Only sets marks; it calls no hooks and frees nothing.
void GameObject::MarkDestroyedRecursive() {
    MarkDestroyed();
    for (const auto& c : components_) c->MarkDestroyed();
    for (Transform* child : transform_->Children()) child->GetGameObject().MarkDestroyedRecursive();
}

void Destroy(GameObject& object, float delaySeconds) {
    if (object.IsDestroyed()) return;
    auto& manager = object.GetScene()->Manager();
    // Zero and negative delays skip the timer and are queued for freeing directly.
    if (delaySeconds > 0.0f) {
        manager.ScheduleDestroy(object, delaySeconds);
        return;
    }
    manager.QueueFree(object);
}

void Destroy(Component& component) {
    if (component.IsDestroyed()) return;
    // The object keeps a raw pointer to its transform and uses it for parent and child lookups, so
    // the transform must last as long as the object.
    if (dynamic_cast<Transform*>(&component)) {
        Log::Error("A transform cannot be destroyed; destroy its object instead ('" + component.Name() + "')");
        return;
    }
    component.GetGameObject().GetScene()->Manager().QueueFree(component);
}

void DontDestroyOnLoad(GameObject& object) {
    // A child is refused with a warning and stays where it is.
    if (object.Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects ('" + object.Name() + "')");
        return;
    }
    object.GetScene()->Manager().MoveToPersistent(object);
}

} // namespace Engine
