#pragma once

namespace Runtime::SeedBreeding {

// The chances of each result quality of a cross.
struct SeedBreedingQualityDistribution {
    float CommonChance = 1.0f;
    float RareChance = 0.0f;
    float EpicChance = 0.0f;

    bool operator==(const SeedBreedingQualityDistribution&) const = default;
};

} // namespace Runtime::SeedBreeding
