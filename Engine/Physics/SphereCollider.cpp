/*
 * Places a sphere in the world from a local centre and radius. WorldPose moves the centre through
 * the object's transform and WorldShape scales the radius; ComputeBounds and ClosestPoint are both
 * built from these two, so they agree on one sphere. The setters refuse a bad value and keep the
 * old one, and call NotifyChanged after storing a good one.
 */
#include "Engine/Physics/SphereCollider.h"

#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

SphereCollider::SphereCollider(float radius, const glm::vec3& center) : center_(center), radius_(radius) {
    if (!std::isfinite(radius_) || radius_ < 0.0f) {
        Log::Error("SphereCollider: invalid radius, using 0.5");
        radius_ = 0.5f;
    }
    // Unlike a bad radius, a centre that is not finite is replaced by the origin without a log
    // line.
    if (!Math::IsFinite(center_)) center_ = glm::vec3(0.0f);
}

void SphereCollider::SetCenter(const glm::vec3& center) {
    if (!Math::IsFinite(center)) {
        Log::Error("SphereCollider on '" + Name() + "': center is not finite");
        return;
    }
    center_ = center;
    NotifyChanged();
}

void SphereCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0.0f) {
        Log::Error("SphereCollider on '" + Name() + "': radius must be finite and not negative");
        return;
    }
    radius_ = radius;
    NotifyChanged();
}

ColliderShape SphereCollider::WorldShape() const {
    const glm::vec3 s = PhysicsMath::AbsScale(GetTransform());
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Sphere;
    // A radius of 0.5 under scale (1, 3, 2) becomes 1.5.
    shape.Radius = radius_ * std::max(s.x, std::max(s.y, s.z));
    return shape;
}

ColliderPose SphereCollider::WorldPose() const {
    const Transform& t = GetTransform();
    return {t.TransformPoint(center_), t.Rotation()};
}

Bounds SphereCollider::ComputeBounds() const {
    Bounds b;
    b.Center = WorldPose().Position;
    b.Extents = glm::vec3(WorldShape().Radius);
    return b;
}

glm::vec3 SphereCollider::ClosestPoint(const glm::vec3& point) const {
    const glm::vec3 c = WorldPose().Position;
    const float r = WorldShape().Radius;
    const glm::vec3 d = point - c;
    const float len = glm::length(d);
    // Points inside come back unchanged. With a radius of zero or more, a point at the centre also
    // ends here, so the division below never has a zero length.
    if (len <= r) return point;
    return c + d * (r / len);
}

} // namespace Engine
