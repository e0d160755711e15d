#pragma once
#include "Engine/Physics/Collider.h"

namespace Engine {

// A box of Size around Center, both in the object's local space.
class BoxCollider : public Collider {
public:
    explicit BoxCollider(const glm::vec3& size = glm::vec3(1.0f), const glm::vec3& center = glm::vec3(0.0f));

    glm::vec3 Center() const { return center_; }
    void SetCenter(const glm::vec3& center);
    glm::vec3 Size() const { return size_; }
    // Negative or non-finite components are logged and refused.
    void SetSize(const glm::vec3& size);

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;
    ColliderPose WorldPose() const override;

protected:
    Bounds ComputeBounds() const override;

private:
    glm::vec3 center_;
    glm::vec3 size_;
};

} // namespace Engine
