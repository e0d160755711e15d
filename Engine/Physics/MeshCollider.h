#pragma once
#include <memory>

#include "Engine/Physics/Collider.h"

namespace Engine {

class CollisionMesh;

// Triangles in the object's local space. A convex collider stands for the convex hull of
// the vertices (and can move with a dynamic rigid body); otherwise the triangles are
// used as they are. Without a mesh the collider takes part in nothing.
class MeshCollider : public Collider {
public:
    explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh = nullptr, bool convex = false);

    const std::shared_ptr<const CollisionMesh>& Mesh() const { return mesh_; }
    void SetMesh(std::shared_ptr<const CollisionMesh> mesh);
    bool Convex() const { return convex_; }
    void SetConvex(bool convex);

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;

protected:
    Bounds ComputeBounds() const override;

private:
    std::shared_ptr<const CollisionMesh> mesh_;
    bool convex_;
};

} // namespace Engine
