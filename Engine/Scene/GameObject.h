#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/DI/Construct.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class Scene;
class Transform;

// An object in a scene: a name, a layer, a tag, an own active flag, a transform and
// components in a stable order. Objects are owned by their scene; destroy them with
// Destroy(), which deactivates them at once and frees them at the end of the frame.
class GameObject final : public Object {
public:
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    Scene* GetScene() const { return scene_; }
    GameObject* Parent() const;

    // A new child object (a root when parent is null is done through Scene::CreateGameObject).
    GameObject& CreateChild(std::string name);

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        static_cast<Component&>(ref).construct_ = DI::Detail::ConstructorOf<T>();
        AttachComponent(std::move(component));
        return ref;
    }

    // First component of the type (or implementing the interface), in component order.
    template <class T> T* GetComponent() const {
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) return typed;
        }
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components_) {
            if (c->IsDestroyed()) continue;
            if (auto* typed = dynamic_cast<T*>(c.get())) result.push_back(typed);
        }
        return result;
    }
    // This object first, then its parents.
    template <class T> T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* go = this; go; go = go->Parent()) {
            if (!includeInactive && !go->ActiveInHierarchy()) continue;
            if (T* found = go->GetComponent<T>()) return found;
        }
        return nullptr;
    }
    // Depth first, this object first, children in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            if (!found) found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitHierarchy(includeInactive, [&](const GameObject& go) {
            for (T* c : go.GetComponents<T>()) result.push_back(c);
            return true;
        });
        return result;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }

    // Visits this object and its descendants depth first; the visitor returns false to stop.
    void VisitHierarchy(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;
    int HierarchyCount(bool includeInactive = true) const;
    // "Root/Child/Leaf".
    std::string HierarchyPath() const;

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    void AttachComponent(std::unique_ptr<Component> component);
    void Reparent(GameObject* parent, bool worldPositionStays);
    bool VisitImpl(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;
    void RefreshActive(bool parentActive);
    void MarkDestroyedRecursive();

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    Scene* scene_;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

// Deactivates at once (OnDisable), then OnDestroy and freeing at the end of the frame,
// or after delaySeconds of scaled time.
void Destroy(GameObject& object, float delaySeconds = 0.0f);
void Destroy(Component& component);
void DontDestroyOnLoad(GameObject& object);

} // namespace Engine

