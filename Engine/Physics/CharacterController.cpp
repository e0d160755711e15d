/*
 * Hands each requested displacement to the physics server, writes the resolved position back to
 * the transform and derives the grounded flag and velocity from the result. Move works only while
 * the base class has the controller registered with a server. The setters log a bad value and keep
 * the old one, and those for center, radius and height also notify the server. Bounds and
 * ClosestPoint are built from WorldShape and WorldPose, so they follow the same scaled, upright
 * capsule that the server is given.
 */
#include "Engine/Physics/CharacterController.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/Physics/IPhysicsServer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace Engine {

namespace {
// The comparison alone would let positive infinity through, hence the extra finite test.
bool NonNegative(float v) { return std::isfinite(v) && v >= 0.0f; }
} // namespace

CharacterController::CharacterController(float radius, float height, const glm::vec3& center)
    : center_(center), radius_(radius), height_(height) {
    // There is no earlier value to keep here, so bad arguments become the defaults without a log
    // entry.
    if (!NonNegative(radius_)) radius_ = 0.5f;
    if (!NonNegative(height_)) height_ = 2.0f;
    if (!Math::IsFinite(center_)) center_ = glm::vec3(0.0f);
}

void CharacterController::SetCenter(const glm::vec3& center) {
    if (!Math::IsFinite(center)) {
        Log::Error("CharacterController on '" + Name() + "': center is not finite");
        return;
    }
    center_ = center;
    NotifyChanged();
}

void CharacterController::SetRadius(float radius) {
    if (!NonNegative(radius)) {
        Log::Error("CharacterController on '" + Name() + "': radius must be finite and not negative");
        return;
    }
    radius_ = radius;
    NotifyChanged();
}

void CharacterController::SetHeight(float height) {
    if (!NonNegative(height)) {
        Log::Error("CharacterController on '" + Name() + "': height must be finite and not negative");
        return;
    }
    height_ = height;
    NotifyChanged();
}

void CharacterController::SetStepOffset(float stepOffset) {
    if (!NonNegative(stepOffset)) {
        Log::Error("CharacterController on '" + Name() + "': step offset must be finite and not negative");
        return;
    }
    // Not part of WorldShape, so no refresh is sent; MoveCharacter receives the controller itself
    // and can read the value then.
    stepOffset_ = stepOffset;
}

void CharacterController::SetSlopeLimit(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("CharacterController on '" + Name() + "': slope limit is not finite");
        return;
    }
    // Out-of-range angles are clamped, not refused: 200 becomes 180 and -10 becomes 0. NaN has to
    // be caught above because clamp would pass it through.
    slopeLimit_ = std::clamp(degrees, 0.0f, 180.0f);
}

void CharacterController::SetSkinWidth(float skinWidth) {
    if (!std::isfinite(skinWidth) || skinWidth <= 0.0f) {
        Log::Error("CharacterController on '" + Name() + "': skin width must be positive and finite");
        return;
    }
    skinWidth_ = skinWidth;
}

CollisionFlags CharacterController::Move(const glm::vec3& displacement) {
    // An early return leaves the flags, grounded state and velocity of the previous move
    // untouched.
    if (!IsActiveAndEnabled() || !Server()) {
        Log::Warning("CharacterController.Move called on inactive controller " + Describe());
        return CollisionFlags::None;
    }
    if (!Math::IsFinite(displacement)) {
        Log::Error("CharacterController.Move on " + Describe() + ": displacement is not finite");
        return CollisionFlags::None;
    }
    // Read before the move, since velocity measures the distance really covered. If 1 unit is
    // asked for but a wall stops it after 0.2, a frame of 0.02 s gives 10 units per second, not
    // 50.
    const glm::vec3 before = GetTransform().Position();
    const CharacterMoveResult result = Server()->MoveCharacter(*this, displacement);
    GetTransform().SetPosition(result.Position);
    flags_ = result.Flags;
    grounded_ = HasFlag(flags_, CollisionFlags::Below);
    const float dt = Time::DeltaTime();
    // A zero frame time gives zero velocity instead of a division by zero.
    velocity_ = dt > 0.0f ? (result.Position - before) / dt : glm::vec3(0.0f);
    return flags_;
}

void CharacterController::OnDisable() {
    Collider::OnDisable();
    grounded_ = false;
    velocity_ = glm::vec3(0.0f);
}

ColliderShape CharacterController::WorldShape() const {
    const glm::vec3 s = PhysicsMath::AbsScale(GetTransform());
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Capsule;
    // The larger horizontal scale wins, so the capsule stays round under uneven scaling.
    shape.Radius = radius_ * std::max(s.x, s.z);
    // Height includes the caps: height 2 and radius 0.5 at scale 1 leave 1 - 0.5 = 0.5. A height
    // below twice the radius would go negative, so it is held at 0 and the shape becomes a sphere.
    shape.HalfHeight = std::max(0.0f, height_ * s.y * 0.5f - shape.Radius);
    return shape;
}

// Always upright, whatever the object's rotation.
ColliderPose CharacterController::WorldPose() const {
    return {GetTransform().TransformPoint(center_), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)};
}

Bounds CharacterController::ComputeBounds() const {
    const ColliderShape shape = WorldShape();
    const glm::vec3 c = WorldPose().Position;
    // Full sizes are passed, not half extents: radius 0.5 with half height 0.5 gives a box of 1 x
    // 2 x 1.
    return Bounds(c, glm::vec3(shape.Radius * 2.0f, (shape.HalfHeight + shape.Radius) * 2.0f, shape.Radius * 2.0f));
}

glm::vec3 CharacterController::ClosestPoint(const glm::vec3& point) const {
    const ColliderShape shape = WorldShape();
    const glm::vec3 c = WorldPose().Position;
    const glm::vec3 a = c - glm::vec3(0, shape.HalfHeight, 0), b = c + glm::vec3(0, shape.HalfHeight, 0);
    const glm::vec3 onAxis = PhysicsMath::ClosestOnSegment(a, b, point);
    const glm::vec3 d = point - onAxis;
    const float len = glm::length(d);
    // Also protects the division below: past this test len exceeds a radius that is not negative,
    // so it cannot be zero.
    if (len <= shape.Radius) return point;
    return onAxis + d * (shape.Radius / len);
}

} // namespace Engine
