/*
 * Decides the quality of a cross from an optional enhancer and a random draw. Rolling and the
 * reported distribution read the same clamped Epic chance, so they have to change together.
 */
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Maths.h"

namespace Runtime::SeedBreeding {

using Config::Inventory::Item::ItemQuality;

namespace {

// NaN counts as 0.
using Engine::Math::Clamp01;

} // namespace

SeedBreedingQualityService::SeedBreedingQualityService(ISeedBreedingRandomValueProvider* random)
    : random_(&Engine::RequireNotNull(random, "random")) {}

ItemQuality SeedBreedingQualityService::RollResultQuality(const SeedBreedingEnhancerItemConfig* enhancer) {
    if (enhancer == nullptr) return ItemQuality::Common;
    // With an Epic chance of 0.25, a draw of 0.1 gives Epic and a draw of 0.25 gives Rare. A
    // chance of 0 never gives Epic, because no clamped draw lies below 0.
    const float value = Clamp01(random_->NextValue());
    const float epicChance = Clamp01(enhancer->EpicResultChance);
    // A certain chance is certain even when the draw is exactly 1.
    return value < epicChance || epicChance >= 1.0f ? ItemQuality::Epic : ItemQuality::Rare;
}

SeedBreedingQualityDistribution
SeedBreedingQualityService::GetDistribution(const SeedBreedingEnhancerItemConfig* enhancer) const {
    if (enhancer == nullptr) return {1.0f, 0.0f, 0.0f};
    const float epicChance = Clamp01(enhancer->EpicResultChance);
    // An Epic chance of 0.25 yields 0, 0.75 and 0.25 for Common, Rare and Epic.
    return {0.0f, 1.0f - epicChance, epicChance};
}

} // namespace Runtime::SeedBreeding
