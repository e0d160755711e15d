#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneContainer.h"

namespace Engine {

class SceneManager;
namespace DI { class Container; }

// A loaded scene: its objects, the order of its roots, and the DI container its
// installers filled. A scene is "live" once its objects have been injected and woken.
class Scene {
public:
    Scene(std::string name, int buildIndex, SceneManager& manager);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    int BuildIndex() const { return buildIndex_; }
    // Stable path used in save identities, e.g. "Scenes/Gameplay".
    std::string Path() const { return "Scenes/" + name_; }
    bool IsLive() const { return live_; }
    SceneManager& Manager() const { return manager_; }

    GameObject& CreateGameObject(std::string name);

    const std::vector<Transform*>& RootTransforms() const { return roots_; }
    std::vector<Transform*>& MutableRootTransforms() { return roots_; }
    std::vector<GameObject*> RootGameObjects() const;
    std::size_t ObjectCount() const { return objects_.size(); }

    // Depth-first over roots in order, each root's own hierarchy first.
    void VisitObjects(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const;
    // First object with the name (active ones unless includeInactive).
    GameObject* Find(std::string_view name, bool includeInactive = false) const;

    template <class T> T* FindFirst(bool includeInactive = false) const {
        T* found = nullptr;
        VisitObjects(includeInactive, [&](const GameObject& go) {
            found = go.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> FindAll(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitObjects(includeInactive, [&](const GameObject& go) {
            for (T* c : go.GetComponents<T>()) result.push_back(c);
            return true;
        });
        return result;
    }

    DI::Container* Container() const { return container_; }
    // The same container, as the scene drives it.
    ISceneContainer* ContainerLifetime() const { return ownedContainer_.get(); }
    // A template so the container's type is complete where it is handed over.
    template <class C> void SetContainer(std::unique_ptr<C> container) {
        container_ = container.get();
        ownedContainer_ = std::move(container);
    }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class Transform;
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(Transform& transform);
    void RemoveRoot(Transform& transform);

    std::string name_;
    int buildIndex_;
    SceneManager& manager_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Transform*> roots_;
    std::unique_ptr<ISceneContainer> ownedContainer_;
    DI::Container* container_ = nullptr;
};

} // namespace Engine
