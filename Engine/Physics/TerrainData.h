#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace Engine {

// A height field: ResolutionX by ResolutionZ samples spread evenly over Size.x by
// Size.z metres, each a fraction 0..1 of Size.y. Sample (x, z) is Heights[z * ResolutionX + x].
// Immutable once made; Create checks it and throws ArgumentError naming the terrain.
class TerrainData {
public:
    static std::shared_ptr<const TerrainData> Create(std::string name, int resolutionX, int resolutionZ,
                                                     const glm::vec3& size, std::vector<float> normalizedHeights);
    // A flat field at the given fraction of Size.y.
    static std::shared_ptr<const TerrainData> Flat(std::string name, const glm::vec3& size, float normalizedHeight = 0.0f);

    const std::string& Name() const { return name_; }
    int ResolutionX() const { return resolutionX_; }
    int ResolutionZ() const { return resolutionZ_; }
    glm::vec3 Size() const { return size_; }
    // Height in metres above the terrain's base at a sample.
    float GetHeight(int x, int z) const;
    // Height in metres above the base at a local point (metres from the terrain's corner),
    // clamped to the field's edges. Each cell is split into two triangles along the
    // diagonal from (x, z + 1) to (x + 1, z), as the collision surface is.
    float SampleLocal(float localX, float localZ) const;
    float MinHeight() const { return minHeight_; }
    float MaxHeight() const { return maxHeight_; }
    // Heights in metres, row-major by z, as the collision backend wants them.
    const std::vector<float>& MetricHeights() const { return heights_; }

private:
    TerrainData() = default;
    std::string name_;
    int resolutionX_ = 0;
    int resolutionZ_ = 0;
    glm::vec3 size_{0.0f};
    std::vector<float> heights_;
    float minHeight_ = 0.0f;
    float maxHeight_ = 0.0f;
};

} // namespace Engine
