/*
 * Answers height queries from shared terrain data and keeps the list of enabled terrains. OnEnable
 * and OnDisable add and remove this terrain's pointer, with listed_ remembering whether it is
 * there. The list does not own its entries, so the destructor also takes out a terrain that is
 * still listed.
 */
#include "Engine/Physics/Terrain.h"

#include <algorithm>

#include "Engine/Physics/TerrainCollider.h"
#include "Engine/Physics/TerrainData.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine {

namespace {
std::vector<Terrain*>& Active() {
    static std::vector<Terrain*> terrains;
    return terrains;
}
void Unlist(Terrain* terrain) {
    auto& list = Active();
    list.erase(std::remove(list.begin(), list.end(), terrain), list.end());
}
} // namespace

Terrain::Terrain(std::shared_ptr<const TerrainData> data) : data_(std::move(data)) {}

Terrain::~Terrain() {
    if (listed_) Unlist(this);
}

void Terrain::SetData(std::shared_ptr<const TerrainData> data) {
    data_ = std::move(data);
    // A collider on the same object that follows this terrain rebuilds its field.
    if (auto* collider = GetComponent<TerrainCollider>()) collider->TerrainChanged();
}

glm::vec3 Terrain::GetPosition() const { return GetTransform().Position(); }

glm::vec3 Terrain::Size() const { return data_ ? data_->Size() : glm::vec3(0.0f); }

float Terrain::SampleHeight(const glm::vec3& worldPosition) const {
    if (!data_) return 0.0f;
    const glm::vec3 origin = GetPosition();
    // Only x and z are made local and the object's y is not added: a surface 3 m above a terrain
    // at y = 10 gives 3, not 13.
    return data_->SampleLocal(worldPosition.x - origin.x, worldPosition.z - origin.z);
}

const std::vector<Terrain*>& Terrain::ActiveTerrains() { return Active(); }

void Terrain::OnEnable() {
    // A second call must not add a duplicate entry.
    if (listed_) return;
    listed_ = true;
    Active().push_back(this);
}

void Terrain::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    Unlist(this);
}

} // namespace Engine
