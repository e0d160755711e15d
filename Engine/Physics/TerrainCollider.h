#pragma once
#include <memory>

#include "Engine/Physics/Collider.h"

namespace Engine {

class TerrainData;

// The collision surface of a height field, with its corner at the object's position
// (rotation and scale are ignored). It uses its own data when set, else the data of a
// Terrain on the same object.
class TerrainCollider : public Collider {
public:
    explicit TerrainCollider(std::shared_ptr<const TerrainData> data = nullptr);

    std::shared_ptr<const TerrainData> Data() const;
    void SetData(std::shared_ptr<const TerrainData> data);
    // Surface height above the collider's base at a world point's x and z (clamped to the
    // field's edges); 0 without data.
    float SampleHeight(const glm::vec3& worldPosition) const;
    // World height of the surface at a point's x and z.
    float SampleWorldHeight(const glm::vec3& worldPosition) const;

    glm::vec3 ClosestPoint(const glm::vec3& point) const override;
    ColliderShape WorldShape() const override;
    ColliderPose WorldPose() const override;

    void TerrainChanged() { NotifyChanged(); }

protected:
    Bounds ComputeBounds() const override;

private:
    std::shared_ptr<const TerrainData> data_;
};

} // namespace Engine
