#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace Engine { class Transform; }

namespace Runtime::Doors {

// The leaf a door turns: the set one, else the door's direct child "Visual", else the
// door itself.
Engine::Transform& LookUpDoorVisual(Engine::Transform& door, Engine::Transform* set);
// Degrees about z, then x, then y, in the leaf's own frame.
glm::quat DoorOpenRotation(const glm::quat& closed, const glm::vec3& openLocalEulerAngles);

} // namespace Runtime::Doors
