/*
 * Keeps a box as a local size and center and works out its world shape, pose, bounds and closest
 * point from the transform at each call. Setters refuse bad values and report good ones through
 * NotifyChanged, while the constructor swaps bad ones for defaults.
 */
#include "Engine/Physics/BoxCollider.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace {
// Infinity would pass the sign tests, hence the finite check. Zero is allowed, so a box may be
// flat.
bool ValidSize(const glm::vec3& size) {
    return Math::IsFinite(size) && size.x >= 0.0f && size.y >= 0.0f && size.z >= 0.0f;
}
} // namespace

BoxCollider::BoxCollider(const glm::vec3& size, const glm::vec3& center) : center_(center), size_(size) {
    if (!ValidSize(size_)) {
        Log::Error("BoxCollider: invalid size, using (1, 1, 1)");
        size_ = glm::vec3(1.0f);
    }
    if (!Math::IsFinite(center_)) center_ = glm::vec3(0.0f);
}

void BoxCollider::SetCenter(const glm::vec3& center) {
    if (!Math::IsFinite(center)) {
        Log::Error("BoxCollider on '" + Name() + "': center is not finite");
        return;
    }
    center_ = center;
    NotifyChanged();
}

void BoxCollider::SetSize(const glm::vec3& size) {
    if (!ValidSize(size)) {
        Log::Error("BoxCollider on '" + Name() + "': size must be finite and not negative");
        return;
    }
    size_ = size;
    NotifyChanged();
}

ColliderShape BoxCollider::WorldShape() const {
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Box;
    // With size 2 and an AbsScale of 3 this is 2 * 0.5 * 3 = 3. ClosestPoint clamps between minus
    // and plus this value, so it must not be negative.
    shape.HalfExtents = size_ * 0.5f * PhysicsMath::AbsScale(GetTransform());
    return shape;
}

ColliderPose BoxCollider::WorldPose() const {
    const Transform& t = GetTransform();
    return {t.TransformPoint(center_), t.Rotation()};
}

Bounds BoxCollider::ComputeBounds() const {
    const Transform& t = GetTransform();
    return PhysicsMath::TransformBounds(center_ - size_ * 0.5f, center_ + size_ * 0.5f, t.Position(), t.Rotation(),
                                        t.LossyScale());
}

glm::vec3 BoxCollider::ClosestPoint(const glm::vec3& point) const {
    const ColliderPose pose = WorldPose();
    const glm::vec3 half = WorldShape().HalfExtents;
    // Undoing the rotation lines the point up with the box's axes, so each can be clamped alone:
    // half extents of 1 turn (3, 0.5, 0) into (1, 0.5, 0). Scale is already in the extents.
    const glm::vec3 local = glm::inverse(pose.Rotation) * (point - pose.Position);
    return pose.Position + pose.Rotation * glm::clamp(local, -half, half);
}

} // namespace Engine
