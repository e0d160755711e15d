/*
 * Finds the transform a door should turn and works out that leaf's open rotation from its closed
 * one.
 */
#include "Runtime/Door/DoorVisual.h"

#include <glm/trigonometric.hpp>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Runtime::Doors {

Engine::Transform& LookUpDoorVisual(Engine::Transform& door, Engine::Transform* set) {
    // Passing the door itself counts as not set, so its children are still searched.
    if (set && set != &door) return *set;
    for (int i = 0; i < door.ChildCount(); ++i) {
        Engine::Transform* child = door.GetChild(i);
        if (child && child->GetGameObject().Name() == "Visual") return *child;
    }
    return door;
}

glm::quat DoorOpenRotation(const glm::quat& closed, const glm::vec3& openLocalEulerAngles) {
    const glm::vec3 r = glm::radians(openLocalEulerAngles);
    const glm::quat turn = glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
                           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // Multiplying on the right turns relative to the closed pose: closed at 30 degrees about y,
    // with angles (0, 90, 0), opens to 120.
    return closed * turn;
}

} // namespace Runtime::Doors
