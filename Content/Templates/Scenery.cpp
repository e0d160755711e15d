/*
 * Places painted primitives under a parent, in layers: Shape does the work, StaticShape adds the
 * static flag, Solid adds a box collider, and Block turns two corners into the centre and size
 * Solid wants.
 */
#include "Content/Templates/Scenery.h"

#include <glm/common.hpp>

#include "Engine/Physics/BoxCollider.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Content::Scenery {

Engine::GameObject& Shape(Engine::GameObject& parent, Engine::PrimitiveType type, const std::string& name,
                          const MaterialPtr& material, const glm::vec3& position, const glm::vec3& scale,
                          const glm::vec3& euler) {
    Engine::GameObject& shape = Engine::CreatePrimitive(parent, type, name);
    Engine::Transform& t = shape.GetTransform();
    t.SetLocalPosition(position);
    t.SetLocalEulerAngles(euler);
    t.SetLocalScale(scale);
    // The material is shared, so a change to it shows on the other shapes painted with it. The
    // renderer is used unchecked: the primitive must come with one.
    shape.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);
    return shape;
}

Engine::GameObject& StaticShape(Engine::GameObject& parent, Engine::PrimitiveType type, const std::string& name,
                                const MaterialPtr& material, const glm::vec3& position, const glm::vec3& scale,
                                const glm::vec3& euler) {
    Engine::GameObject& shape = Shape(parent, type, name, material, position, scale, euler);
    // The flag is set only after Shape has given the transform its final place.
    shape.GetComponent<Engine::MeshRenderer>()->SetStatic(true);
    return shape;
}

Engine::GameObject& Solid(Engine::GameObject& parent, const std::string& name, const MaterialPtr& material,
                          const glm::vec3& position, const glm::vec3& scale) {
    Engine::GameObject& shape = Shape(parent, Engine::PrimitiveType::Cube, name, material, position, scale);
    shape.AddComponent<Engine::BoxCollider>();
    return shape;
}

// The absolute difference lets the corners come in either order: from (2, 0, 0) to (0, 1, 4) gives
// centre (1, 0.5, 2) and scale (2, 1, 4). Corners sharing a coordinate give a block with no
// thickness on that axis.
Engine::GameObject& Block(Engine::GameObject& parent, const std::string& name, const MaterialPtr& material,
                          const glm::vec3& from, const glm::vec3& to) {
    return Solid(parent, name, material, (from + to) * 0.5f, glm::abs(to - from));
}

} // namespace Content::Scenery
