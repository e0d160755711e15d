/*
 * Owns a scene's objects in one flat list and keeps a separate ordered list of root transforms for
 * traversal. Creation adds to both lists, while Adopt and Release touch only ownership, so a
 * caller moving an object must also update the roots. Searches all go through VisitObjects, which
 * stops as soon as the visitor returns false.
 */
#include "Engine/Scene/Scene.h"

#include <algorithm>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

Scene::Scene(std::string name, int buildIndex, SceneManager& manager)
    : name_(std::move(name)), buildIndex_(buildIndex), manager_(manager) {}

Scene::~Scene() {
    // The container goes first, while the objects its services may refer to still exist; the raw
    // root pointers are dropped before their owners.
    container_ = nullptr;
    ownedContainer_.reset();
    roots_.clear();
    objects_.clear();
}

GameObject& Scene::CreateGameObject(std::string name) {
    auto object = std::make_unique<GameObject>(std::move(name), *this);
    GameObject& ref = *object;
    objects_.push_back(std::move(object));
    roots_.push_back(&ref.GetTransform());
    // Before the scene is live, objects stay inactive here and are woken together by
    // SceneManager::Activate.
    if (live_) ref.RefreshActive(true);
    return ref;
}

std::vector<GameObject*> Scene::RootGameObjects() const {
    std::vector<GameObject*> result;
    result.reserve(roots_.size());
    for (Transform* t : roots_) result.push_back(&t->GetGameObject());
    return result;
}

void Scene::VisitObjects(bool includeInactive, const std::function<bool(const GameObject&)>& visitor) const {
    // Walking a copy keeps the loop valid if the visitor adds a root; the newcomer is not visited.
    const std::vector<Transform*> roots = roots_;
    for (Transform* root : roots) {
        if (!root->GetGameObject().VisitImpl(includeInactive, visitor)) return;
    }
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
    const GameObject* found = nullptr;
    VisitObjects(includeInactive, [&](const GameObject& go) {
        if (go.Name() == name) found = &go;
        return found == nullptr;
    });
    return const_cast<GameObject*>(found);
}

void Scene::Adopt(std::unique_ptr<GameObject> object) { objects_.push_back(std::move(object)); }

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    auto it = std::find_if(objects_.begin(), objects_.end(), [&](const auto& p) { return p.get() == &object; });
    // Null means this scene does not own the object.
    if (it == objects_.end()) return nullptr;
    auto owned = std::move(*it);
    objects_.erase(it);
    return owned;
}

void Scene::AddRoot(Transform& transform) { roots_.push_back(&transform); }

void Scene::RemoveRoot(Transform& transform) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &transform), roots_.end());
}

} // namespace Engine
