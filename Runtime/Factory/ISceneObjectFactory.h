#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "Engine/Scene/GameObject.h"

namespace Engine {
class Template;
class Transform;
} // namespace Engine

namespace Runtime::Factory {

// Every spawn of a gameplay object that needs services goes through here: the copy is
// injected, then its spawn listeners are told. A null template gives null.
class ISceneObjectFactory {
public:
    virtual ~ISceneObjectFactory() = default;

    // The copy's first T (inactive included), or null for a null template or a copy without one.
    template <class T>
    T* Spawn(const Engine::Template* source, const glm::vec3& position, const glm::quat& rotation,
             Engine::Transform* parent) {
        Engine::GameObject* copy = Spawn(source, position, rotation, parent);
        return copy ? copy->GetComponentInChildren<T>(true) : nullptr;
    }

    // The whole copy, made at the pose under the parent (a scene root when null).
    virtual Engine::GameObject* Spawn(const Engine::Template* source, const glm::vec3& position,
                                      const glm::quat& rotation, Engine::Transform* parent) = 0;
};

} // namespace Runtime::Factory
