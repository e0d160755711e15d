#pragma once
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "Engine/Scene/Component.h"

namespace Engine {

class TerrainData;

// A height-field terrain placed with its corner at the object's position (rotation and
// scale are ignored). Enabled terrains on active objects are listed by ActiveTerrains.
class Terrain : public Component {
public:
    explicit Terrain(std::shared_ptr<const TerrainData> data = nullptr);
    ~Terrain() override;

    const std::shared_ptr<const TerrainData>& Data() const { return data_; }
    void SetData(std::shared_ptr<const TerrainData> data);

    glm::vec3 GetPosition() const;
    // The field's size; zero without data.
    glm::vec3 Size() const;
    // Height of the surface above the terrain's base at a world point's x and z, clamped
    // to the field's edges; 0 without data.
    float SampleHeight(const glm::vec3& worldPosition) const;

    static const std::vector<Terrain*>& ActiveTerrains();

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const TerrainData> data_;
    bool listed_ = false;
};

} // namespace Engine
