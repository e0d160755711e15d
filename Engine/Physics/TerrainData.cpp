/*
 * Builds checked height fields and interpolates between their samples. Create does all the
 * validation, turns the fractions into metres and records the lowest and highest; the readers rely
 * on those checks, notably at least two samples per axis and a positive size. SampleLocal finds
 * the cell under a point and reads its corners through GetHeight.
 */
#include "Engine/Physics/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Errors.h"

namespace Engine {

std::shared_ptr<const TerrainData> TerrainData::Create(std::string name, int resolutionX, int resolutionZ,
                                                       const glm::vec3& size, std::vector<float> normalizedHeights) {
    const std::string prefix = "Terrain data '" + name + "': ";
    if (resolutionX < 2 || resolutionZ < 2) {
        throw ArgumentError(prefix + "resolution " + std::to_string(resolutionX) + "x" + std::to_string(resolutionZ) +
                            " is below 2x2");
    }
    // Widened before multiplying, so a large resolution does not overflow int.
    const auto count = static_cast<std::size_t>(resolutionX) * static_cast<std::size_t>(resolutionZ);
    if (normalizedHeights.size() != count) {
        throw ArgumentError(prefix + "expected " + std::to_string(count) + " heights, got " +
                            std::to_string(normalizedHeights.size()));
    }
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(size[i]) || size[i] <= 0.0f) throw ArgumentError(prefix + "size must be positive and finite");
    }
    // The constructor is private, which std::make_shared could not call. The object is writable
    // only here and is returned as const.
    auto data = std::shared_ptr<TerrainData>(new TerrainData());
    data->name_ = std::move(name);
    data->resolutionX_ = resolutionX;
    data->resolutionZ_ = resolutionZ;
    data->size_ = size;
    data->heights_.resize(count);
    // These start at the opposite ends of the possible range, so the first sample replaces both or
    // equals them.
    float lo = size.y, hi = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        const float h = normalizedHeights[i];
        if (!std::isfinite(h)) throw ArgumentError(prefix + "height " + std::to_string(i) + " is not finite");
        // Fractions outside 0..1 are clamped, not refused: 1.5 with a size.y of 20 is stored as
        // 20.
        const float metres = std::clamp(h, 0.0f, 1.0f) * size.y;
        data->heights_[i] = metres;
        lo = std::min(lo, metres);
        hi = std::max(hi, metres);
    }
    data->minHeight_ = lo;
    data->maxHeight_ = hi;
    return data;
}

std::shared_ptr<const TerrainData> TerrainData::Flat(std::string name, const glm::vec3& size, float normalizedHeight) {
    // Four equal corners make the smallest field Create accepts.
    return Create(std::move(name), 2, 2, size, std::vector<float>(4, normalizedHeight));
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, resolutionX_ - 1);
    z = std::clamp(z, 0, resolutionZ_ - 1);
    return heights_[static_cast<std::size_t>(z) * static_cast<std::size_t>(resolutionX_) + static_cast<std::size_t>(x)];
}

float TerrainData::SampleLocal(float localX, float localZ) const {
    // Clamping does not remove NaN, and converting NaN to int below would be undefined.
    if (!std::isfinite(localX) || !std::isfinite(localZ)) return 0.0f;
    const float cellX = size_.x / static_cast<float>(resolutionX_ - 1);
    const float cellZ = size_.z / static_cast<float>(resolutionZ_ - 1);
    const float gx = std::clamp(localX / cellX, 0.0f, static_cast<float>(resolutionX_ - 1));
    const float gz = std::clamp(localZ / cellZ, 0.0f, static_cast<float>(resolutionZ_ - 1));
    // The far edge belongs to the last cell: with 5 samples, gx = 4 gives x = 3 and u = 1, so x +
    // 1 stays a valid sample.
    const int x = std::min(static_cast<int>(gx), resolutionX_ - 2);
    const int z = std::min(static_cast<int>(gz), resolutionZ_ - 2);
    const float u = gx - static_cast<float>(x);
    const float v = gz - static_cast<float>(z);
    const float h00 = GetHeight(x, z), h10 = GetHeight(x + 1, z);
    const float h01 = GetHeight(x, z + 1), h11 = GetHeight(x + 1, z + 1);
    // Each triangle is a plane measured from its own corner. With h00 = 0, h10 = 4, h01 = 2 and
    // h11 = 10, u = v = 0.5 gives 3 by either formula, so there is no step at the diagonal; u = v
    // = 0.75 uses the second and gives 6.5.
    if (u + v <= 1.0f) return h00 + (h10 - h00) * u + (h01 - h00) * v;
    return h11 + (h01 - h11) * (1.0f - u) + (h10 - h11) * (1.0f - v);
}

} // namespace Engine
