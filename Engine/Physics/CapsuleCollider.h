#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A capsule of total Height (caps included) along a local axis: 0 = X, 1 = Y, 2 = Z.
class CapsuleCollider : public Collider {
public:
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.0f, int direction = 1,
                             const glm::vec3& center = glm::vec3(0.0f));

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);
    float Height() const { return height_; }
    void SetHeight(float height);
    int Direction() const { return direction_; }
    void SetDirection(int direction);

    // The two cap centres in world space.
    void WorldSegment(glm::vec3& a, glm::vec3& b) const;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;
    ColliderPose WorldPose() const override;

protected:
    Bounds ComputeBounds() const override;

private:
    glm::vec3 center_;
    float radius_;
    float height_;
    int direction_;
};

} // namespace Engine
