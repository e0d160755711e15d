/*
 * Describes a capsule by radius, full height and a local axis, and turns that into world values on
 * demand. WorldShape and WorldPose are the base: WorldSegment joins them into the two end-sphere
 * centers, from which the bounds and the closest point follow. The stored axis is kept within 0 to
 * 2, since it is used as a vector index.
 */
#include "Engine/Physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace {
// Turns the backend's Y-axis capsule onto the collider's axis.
glm::quat AxisRotation(int direction) {
    // Turning by -90 degrees about Z takes +Y to +X.
    if (direction == 0) return glm::angleAxis(glm::radians(-90.0f), glm::vec3(0, 0, 1));
    // Turning by 90 degrees about X takes +Y to +Z.
    if (direction == 2) return glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
    return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
}
} // namespace

CapsuleCollider::CapsuleCollider(float radius, float height, int direction, const glm::vec3& center)
    : center_(center), radius_(radius), height_(height), direction_(direction) {
    // NaN is not less than 0, so the sign test alone would let it through.
    if (!std::isfinite(radius_) || radius_ < 0.0f) {
        Log::Error("CapsuleCollider: invalid radius, using 0.5");
        radius_ = 0.5f;
    }
    if (!std::isfinite(height_) || height_ < 0.0f) {
        Log::Error("CapsuleCollider: invalid height, using 2");
        height_ = 2.0f;
    }
    if (direction_ < 0 || direction_ > 2) {
        Log::Error("CapsuleCollider: direction must be 0, 1 or 2, using 1");
        direction_ = 1;
    }
    if (!Math::IsFinite(center_)) center_ = glm::vec3(0.0f);
}

void CapsuleCollider::SetCenter(const glm::vec3& center) {
    if (!Math::IsFinite(center)) {
        Log::Error("CapsuleCollider on '" + Name() + "': center is not finite");
        return;
    }
    center_ = center;
    NotifyChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("CapsuleCollider on '" + Name() + "': radius must be finite and not negative");
        return;
    }
    radius_ = radius;
    NotifyChanged();
}

void CapsuleCollider::SetHeight(float height) {
    if (!std::isfinite(height) || height < 0.0f) {
        Log::Error("CapsuleCollider on '" + Name() + "': height must be finite and not negative");
        return;
    }
    height_ = height;
    NotifyChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    if (direction < 0 || direction > 2) {
        Log::Error("CapsuleCollider on '" + Name() + "': direction " + std::to_string(direction) +
                   " is not 0, 1 or 2");
        return;
    }
    direction_ = direction;
    NotifyChanged();
}

ColliderShape CapsuleCollider::WorldShape() const {
    const glm::vec3 s = PhysicsMath::AbsScale(GetTransform());
    const int a = direction_;
    // The two axes across the capsule: direction 2 gives 0 and 1.
    const int b = (a + 1) % 3, c = (a + 2) % 3;
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Capsule;
    // The cross-section stays round under uneven scale by taking the larger of the two factors.
    shape.Radius = radius_ * std::max(s[b], s[c]);
    // Height includes the round ends, so the radius comes off. Radius 0.5 and height 2 along Y,
    // scaled (1, 3, 2), give radius 1 and half height 2 * 3 * 0.5 - 1 = 2. When the radius is the
    // larger part, this stops at 0 and the capsule is a sphere.
    shape.HalfHeight = std::max(0.0f, height_ * s[a] * 0.5f - shape.Radius);
    return shape;
}

ColliderPose CapsuleCollider::WorldPose() const {
    const Transform& t = GetTransform();
    // The axis turn stands on the right so that it applies first, in local space, before the
    // object's own rotation.
    return {t.TransformPoint(center_), t.Rotation() * AxisRotation(direction_)};
}

void CapsuleCollider::WorldSegment(glm::vec3& a, glm::vec3& b) const {
    const ColliderPose pose = WorldPose();
    const glm::vec3 axis = pose.Rotation * glm::vec3(0, 1, 0);
    const float h = WorldShape().HalfHeight;
    a = pose.Position - axis * h;
    b = pose.Position + axis * h;
}

Bounds CapsuleCollider::ComputeBounds() const {
    glm::vec3 a, b;
    WorldSegment(a, b);
    const float r = WorldShape().Radius;
    // A box around both sphere centers, grown by the radius on every side, holds the whole capsule
    // at any angle.
    return Bounds::FromMinMax(glm::min(a, b) - glm::vec3(r), glm::max(a, b) + glm::vec3(r));
}

glm::vec3 CapsuleCollider::ClosestPoint(const glm::vec3& point) const {
    glm::vec3 a, b;
    WorldSegment(a, b);
    const float r = WorldShape().Radius;
    const glm::vec3 onAxis = PhysicsMath::ClosestOnSegment(a, b, point);
    const glm::vec3 d = point - onAxis;
    const float len = glm::length(d);
    // Points inside are returned as they are. This also catches a point on the axis, where the
    // division below would be by zero.
    if (len <= r) return point;
    // Shortens the offset to the radius: with r 1 and a distance of 4, d is scaled by 0.25.
    return onAxis + d * (r / len);
}

} // namespace Engine
