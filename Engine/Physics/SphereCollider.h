#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A sphere around Center; the radius grows with the largest axis of the object's scale.
class SphereCollider : public Collider {
public:
    explicit SphereCollider(float radius = 0.5f, const glm::vec3& center = glm::vec3(0.0f));

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    float Radius() const { return radius_; }
    void SetRadius(float radius);

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;
    ColliderPose WorldPose() const override;

protected:
    Bounds ComputeBounds() const override;

private:
    glm::vec3 center_;
    float radius_;
};

} // namespace Engine
