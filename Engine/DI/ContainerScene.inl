#pragma once
// Container members that look into the scene.
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"

namespace Engine::DI {

template <class T> void Detail::InjectIfComponent(Container& c, T* object) {
    if constexpr (std::is_base_of_v<Component, T>) {
        // Only this container's own scene objects: another scene's container injects its own.
        if (object && object->GetGameObject().GetScene() == c.GetScene()) c.InjectComponent(*object);
    } else {
        (void)c;
        (void)object;
    }
}

template <class T>
ConcreteBinder<T>& ConcreteBinder<T>::FromComponentInHierarchy(bool includeInactive) {
    const std::string name = provider_->ConcreteName;
    provider_->Create = [includeInactive, name](Container& c, Provider&) -> std::shared_ptr<void> {
        Scene* scene = c.GetScene();
        T* found = scene ? scene->FindFirst<T>(includeInactive) : nullptr;
        if (!found) {
            throw ResolveError("No component '" + name + "' found in scene '" + (scene ? scene->Name() : "<none>") +
                               "' while building '" + c.CurrentAsker() + "'");
        }
        Detail::InjectIfComponent(c, found);
        return Detail::Borrow(found);
    };
    return *this;
}

template <class T>
ConcreteBinder<T>& ConcreteBinder<T>::FromComponentInNewTemplate(const Template& source) {
    const Template* copied = &source;
    const std::string name = provider_->ConcreteName;
    provider_->Create = [copied, name](Container& c, Provider&) -> std::shared_ptr<void> {
        GameObject& copy = c.InstantiateTemplate(*copied, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), nullptr);
        T* found = copy.GetComponentInChildren<T>(true);
        if (!found) throw ResolveError("Template copy '" + copy.Name() + "' has no component '" + name + "'");
        return Detail::Borrow(found);
    };
    return *this;
}

template <class T>
T* Container::InstantiateTemplateForComponent(const Template& source, const glm::vec3& position,
                                            const glm::quat& rotation, Transform* parent) {
    GameObject& copy = InstantiateTemplate(source, position, rotation, parent);
    return copy.GetComponentInChildren<T>(true);
}

} // namespace Engine::DI
