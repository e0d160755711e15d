#pragma once
#include <memory>

#include "Engine/Render/Mesh.h"
#include "Engine/Render/Renderer.h"

namespace Engine {

// Draws a mesh at its object's transform, one material slot per sub-mesh (the last
// material repeats for extra sub-meshes; no material means the default one).
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(RendererKind::Mesh) {}
    MeshRenderer(std::shared_ptr<const Mesh> mesh, std::shared_ptr<Material> material);

    const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

    // The mesh's box moved by the transform; a point at the object without a mesh.
    Bounds WorldBounds() const override;
    // The material drawn for a sub-mesh.
    const std::shared_ptr<Material>& MaterialForSubMesh(int subMesh) const;

private:
    std::shared_ptr<const Mesh> mesh_;
};

class GameObject;
class Scene;

// A new object with a mesh renderer of the shape and the default material (no collider).
GameObject& CreatePrimitive(Scene& scene, PrimitiveType type, std::string name = {});
GameObject& CreatePrimitive(GameObject& parent, PrimitiveType type, std::string name = {});

} // namespace Engine
