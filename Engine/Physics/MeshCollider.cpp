/*
 * Exposes a shared triangle mesh as a collider and finds the closest point on it by testing each
 * triangle in world space. Setters notify the physics server, which can then fetch the new mesh,
 * scale and convex flag through WorldShape. A missing mesh is allowed: bounds and closest point
 * then collapse to the object's position.
 */
#include "Engine/Physics/MeshCollider.h"

#include <limits>

#include "Engine/Physics/CollisionMesh.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace {

// Closest point on triangle abc to p (Ericson, Real-Time Collision Detection 5.1.5).
glm::vec3 ClosestOnTriangle(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
    // The dot products tell which region p projects into: corners and edges are ruled out in turn,
    // leaving the face. With a = (0,0,0), b = (4,0,0), c = (0,4,0) and p = (1,-2,0), d1 = 4, d3 =
    // -12 and vc = -128, so edge ab gives 4 / 16 of the way, (1,0,0).
    const glm::vec3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0.0f && d2 <= 0.0f) return a;
    const glm::vec3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0.0f && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    if (vc <= 0.0f && d1 >= 0.0f && d3 <= 0.0f) return a + ab * (d1 / (d1 - d3));
    const glm::vec3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0.0f && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0.0f && d2 >= 0.0f && d6 <= 0.0f) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0.0f && (d4 - d3) >= 0.0f && (d5 - d6) >= 0.0f) {
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    }
    // Only the face is left, and va, vb and vc become weights that sum to 1. For the same triangle
    // and p = (1,1,5) they are 128, 64 and 64, giving (1,1,0).
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

} // namespace

MeshCollider::MeshCollider(std::shared_ptr<const CollisionMesh> mesh, bool convex)
    : mesh_(std::move(mesh)), convex_(convex) {}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    NotifyChanged();
}

void MeshCollider::SetConvex(bool convex) {
    if (convex_ == convex) return;
    convex_ = convex;
    NotifyChanged();
}

ColliderShape MeshCollider::WorldShape() const {
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Mesh;
    shape.Mesh = mesh_;
    // The sign of the scale is kept, so a mirrored object gets a mirrored mesh.
    shape.MeshScale = GetTransform().LossyScale();
    shape.Convex = convex_;
    return shape;
}

Bounds MeshCollider::ComputeBounds() const {
    const Transform& t = GetTransform();
    if (!mesh_) return Bounds(t.Position(), glm::vec3(0.0f));
    return PhysicsMath::TransformBounds(mesh_->LocalMin(), mesh_->LocalMax(), t.Position(), t.Rotation(),
                                        t.LossyScale());
}

glm::vec3 MeshCollider::ClosestPoint(const glm::vec3& point) const {
    if (!mesh_) return GetTransform().Position();
    const Transform& t = GetTransform();
    const auto& v = mesh_->Vertices();
    const auto& idx = mesh_->Indices();
    // Each call transforms every vertex and visits every triangle, so the cost grows with the
    // mesh.
    std::vector<glm::vec3> world(v.size());
    glm::vec3 centroid(0.0f);
    for (std::size_t i = 0; i < v.size(); ++i) {
        world[i] = t.TransformPoint(v[i]);
        centroid += world[i];
    }
    // The average of the vertices cannot lie outside a convex shape, which makes it a reference
    // for the inner side of each face. Create refuses empty meshes, so the divisor is not zero.
    centroid /= static_cast<float>(world.size());
    glm::vec3 best = point;
    float bestD2 = std::numeric_limits<float>::max();
    bool inside = convex_;
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3& a = world[idx[i]];
        const glm::vec3& b = world[idx[i + 1]];
        const glm::vec3& c = world[idx[i + 2]];
        const glm::vec3 q = ClosestOnTriangle(point, a, b, c);
        const float d2 = glm::dot(point - q, point - q);
        if (d2 < bestD2) {
            bestD2 = d2;
            best = q;
        }
        if (inside) {
            // Winding-free half-space test: the point must lie on the centroid's side.
            const glm::vec3 n = glm::cross(b - a, c - a);
            const float sp = glm::dot(n, point - a), sc = glm::dot(n, centroid - a);
            // Opposite signs put the point beyond this face: sp = -2 with sc = 3 is outside. A
            // product of zero, as for a point on the plane, does not rule it out. One failure
            // settles the matter, but the loop goes on to find the nearest triangle.
            if (sp * sc < 0.0f) inside = false;
        }
    }
    // Without the convex flag there is no interior, so even an enclosed point is moved to the
    // nearest surface.
    return inside ? point : best;
}

} // namespace Engine
