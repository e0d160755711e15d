/*
 * Ties a mesh and its materials to a scene object and works out the world-space box it fills. The
 * two creation functions make a named object in a scene or under a parent, then attach a renderer
 * with the shared built-in mesh and the default lit material. A missing mesh or material is
 * allowed and handled when it is read.
 */
#include "Engine/Render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"

namespace Engine {
namespace {

const char* PrimitiveName(PrimitiveType type) {
    switch (type) {
    case PrimitiveType::Sphere: return "Sphere";
    case PrimitiveType::Capsule: return "Capsule";
    case PrimitiveType::Cylinder: return "Cylinder";
    case PrimitiveType::Cube: return "Cube";
    case PrimitiveType::Plane: return "Plane";
    case PrimitiveType::Quad: return "Quad";
    }
    return "Primitive";
}

// The box around a local box after the matrix moves it (all eight corners).
Bounds MovedBounds(const Bounds& local, const glm::mat4& matrix) {
    Bounds moved;
    moved.Center = glm::vec3(matrix * glm::vec4(local.Center, 1.0f));
    moved.Extents = glm::vec3(0.0f);
    for (int axis = 0; axis < 3; ++axis) {
        for (int column = 0; column < 3; ++column) {
            // Absolute values add up each local axis's reach, giving the same box as moving all
            // eight corners. A 45 degree turn about Y takes extents of 0.5 to 0.5 * 0.707 * 2 =
            // 0.707 on X and Z. Translation affects only the centre.
            moved.Extents[axis] += std::abs(matrix[column][axis]) * local.Extents[column];
        }
    }
    return moved;
}

GameObject& Fill(GameObject& object, PrimitiveType type) {
    // Both are shared, so changing this material changes every object that uses the default.
    object.AddComponent<MeshRenderer>(Mesh::Primitive(type), Material::DefaultLit());
    return object;
}

} // namespace

MeshRenderer::MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material)
    : Renderer(RendererKind::Mesh), mesh_(std::move(mesh)) {
    SetSharedMaterial(std::move(material));
}

void MeshRenderer::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
    // Setting the same mesh again does not mark the renderer as changed.
    if (mesh_ == mesh) return;
    mesh_ = std::move(mesh);
    MarkRenderChanged();
}

Bounds MeshRenderer::WorldBounds() const {
    const glm::mat4& world = GetTransform().LocalToWorldMatrix();
    // Without a mesh the box is a point at the object's world position, the matrix's fourth
    // column.
    if (!mesh_) return Bounds(glm::vec3(world[3]), glm::vec3(0.0f));
    return MovedBounds(mesh_->LocalBounds(), world);
}

const std::shared_ptr<Material>& MeshRenderer::MaterialForSubMesh(int subMesh) const {
    // Negative indices use slot 0.
    const auto& material = SlotMaterial(std::max(subMesh, 0));
    return material ? material : Material::DefaultLit();
}

GameObject& CreatePrimitive(Scene& scene, PrimitiveType type, std::string name) {
    // An empty name is replaced by the shape's own name.
    return Fill(scene.CreateGameObject(name.empty() ? PrimitiveName(type) : std::move(name)), type);
}

GameObject& CreatePrimitive(GameObject& parent, PrimitiveType type, std::string name) {
    return Fill(parent.CreateChild(name.empty() ? PrimitiveName(type) : std::move(name)), type);
}

} // namespace Engine
