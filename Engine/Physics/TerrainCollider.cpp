/*
 * Presents a height field to the physics code as a collider. Every query goes through Data, which
 * picks the source anew on each call, so nothing here caches the field. Positions are taken
 * relative to the object's position alone, and heights come from TerrainData's SampleLocal.
 */
#include "Engine/Physics/TerrainCollider.h"

#include "Engine/Physics/Terrain.h"
#include "Engine/Physics/TerrainData.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

TerrainCollider::TerrainCollider(std::shared_ptr<const TerrainData> data) : data_(std::move(data)) {}

std::shared_ptr<const TerrainData> TerrainCollider::Data() const {
    if (data_) return data_;
    if (auto* terrain = GetComponent<Terrain>()) return terrain->Data();
    return nullptr;
}

void TerrainCollider::SetData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    NotifyChanged();
}

float TerrainCollider::SampleHeight(const glm::vec3& worldPosition) const {
    const auto data = Data();
    if (!data) return 0.0f;
    const glm::vec3 origin = GetTransform().Position();
    return data->SampleLocal(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

float TerrainCollider::SampleWorldHeight(const glm::vec3& worldPosition) const {
    return GetTransform().Position().y + SampleHeight(worldPosition);
}

ColliderShape TerrainCollider::WorldShape() const {
    ColliderShape shape;
    shape.Kind = ColliderShapeKind::Terrain;
    shape.Terrain = Data();
    return shape;
}

// The quaternion's w comes first, so this is the identity: the object's rotation is dropped.
ColliderPose TerrainCollider::WorldPose() const { return {GetTransform().Position(), glm::quat(1, 0, 0, 0)}; }

Bounds TerrainCollider::ComputeBounds() const {
    const glm::vec3 origin = GetTransform().Position();
    const auto data = Data();
    // Without data the bounds shrink to a point at the object's position.
    if (!data) return Bounds(origin, glm::vec3(0.0f));
    const glm::vec3 size = data->Size();
    // The vertical range comes from the lowest and highest samples, not from size.y, so a nearly
    // flat field gets a thin box.
    return Bounds::FromMinMax(origin + glm::vec3(0.0f, data->MinHeight(), 0.0f),
                              origin + glm::vec3(size.x, data->MaxHeight(), size.z));
}

glm::vec3 TerrainCollider::ClosestPoint(const glm::vec3& point) const {
    const auto data = Data();
    const glm::vec3 origin = GetTransform().Position();
    if (!data) return origin;
    // The surface point straight above or below, within the field; below the surface
    // counts as inside.
    const glm::vec3 size = data->Size();
    // The clamp also flattens y to the origin's, so the next line restores it.
    glm::vec3 p = glm::clamp(point, origin, origin + glm::vec3(size.x, 0.0f, size.z));
    p.y = point.y;
    const float surface = origin.y + data->SampleLocal(p.x - origin.x, p.z - origin.z);
    // Clamping leaves a coordinate within the field untouched, so exact equality tells whether the
    // point was over it. With the origin at y = 0, a lowest sample of 2 and a surface at 5, a
    // point at y = 3 is returned as it is, while one at y = 1 is lifted to 5.
    if (p.x == point.x && p.z == point.z && point.y <= surface && point.y >= origin.y + data->MinHeight()) {
        return point;
    }
    p.y = surface;
    return p;
}

} // namespace Engine
