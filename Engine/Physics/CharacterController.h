#pragma once
#include <cstdint>

#include "Engine/Physics/Collider.h"

namespace Engine {

// Which sides of the capsule touched something during the last move.
enum class CollisionFlags : std::uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
inline CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return static_cast<CollisionFlags>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
inline CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) { return a = a | b; }
inline bool HasFlag(CollisionFlags flags, CollisionFlags flag) {
    return (static_cast<std::uint32_t>(flags) & static_cast<std::uint32_t>(flag)) != 0;
}

// An upright capsule moved by code with collide-and-slide. Each Move first lifts the
// capsule by StepOffset (when it moves sideways), slides it sideways along what it meets,
// then puts it down again, so steps up to StepOffset are climbed and higher ones stop it.
// Surfaces steeper than SlopeLimit degrees act as walls. It ignores triggers, colliders of
// its own object and children, and whatever the collision rules filter out; it is itself
// a collider for queries and triggers.
class CharacterController : public Collider {
public:
    CharacterController(float radius = 0.5f, float height = 2.0f, const glm::vec3& center = glm::vec3(0.0f));

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    float StepOffset() const { return stepOffset_; }
    void SetStepOffset(float stepOffset);
    float SlopeLimit() const { return slopeLimit_; }
    void SetSlopeLimit(float degrees);
    // Gap kept between the capsule and what it touches.
    float SkinWidth() const { return skinWidth_; }
    void SetSkinWidth(float skinWidth);

    // Moves by a world displacement; a disabled controller, or a non-finite displacement,
    // is logged and does not move.
    CollisionFlags Move(const glm::vec3& displacement);
    bool IsGrounded() const { return grounded_; }
    CollisionFlags LastCollisionFlags() const { return flags_; }
    // Movement of the last Move divided by the frame time.
    glm::vec3 Velocity() const { return velocity_; }

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;
    ColliderPose WorldPose() const override;

    void OnDisable() override;

protected:
    Bounds ComputeBounds() const override;

private:
    glm::vec3 center_;
    float radius_;
    float height_;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.02f;
    bool grounded_ = false;
    CollisionFlags flags_ = CollisionFlags::None;
    glm::vec3 velocity_{0.0f};
};

} // namespace Engine
