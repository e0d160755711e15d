#pragma once
// The shapes every builder of scenery, templates and props puts together: painted
// primitives placed in their parent, the solid ones with a box collider.
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "Engine/Render/Mesh.h"

namespace Engine {
class GameObject;
class Material;
} // namespace Engine

namespace Content::Scenery {

inline constexpr float Pi = 3.14159265f;

using MaterialPtr = std::shared_ptr<Engine::Material>;

// A primitive under parent at a local position, scale and Euler rotation (degrees), painted.
Engine::GameObject& Shape(Engine::GameObject& parent, Engine::PrimitiveType type, const std::string& name,
                          const MaterialPtr& material, const glm::vec3& position, const glm::vec3& scale,
                          const glm::vec3& euler = {0, 0, 0});
// The same for scenery that never moves, so the renderer may merge it with its neighbours.
Engine::GameObject& StaticShape(Engine::GameObject& parent, Engine::PrimitiveType type, const std::string& name,
                                const MaterialPtr& material, const glm::vec3& position, const glm::vec3& scale,
                                const glm::vec3& euler = {0, 0, 0});
// A cube that blocks the way.
Engine::GameObject& Solid(Engine::GameObject& parent, const std::string& name, const MaterialPtr& material,
                          const glm::vec3& position, const glm::vec3& scale);
// A solid cube between two opposite corners.
Engine::GameObject& Block(Engine::GameObject& parent, const std::string& name, const MaterialPtr& material,
                          const glm::vec3& from, const glm::vec3& to);

} // namespace Content::Scenery
