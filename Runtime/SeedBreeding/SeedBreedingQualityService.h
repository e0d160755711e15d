#pragma once
#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/DI/Inject.h"
#include "Runtime/SeedBreeding/ISeedBreedingRandomValueProvider.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityDistribution.h"

namespace Config::Inventory::Item {
class SeedBreedingEnhancerItemConfig;
}

namespace Runtime::SeedBreeding {

// The quality of a cross's result: Common without an enhancer, else Epic with the
// enhancer's chance and Rare otherwise.
class SeedBreedingQualityService {
public:
    using Inject = Engine::DI::Inject<ISeedBreedingRandomValueProvider*>;
    using SeedBreedingEnhancerItemConfig = Config::Inventory::Item::SeedBreedingEnhancerItemConfig;

    // Argument-null naming "random".
    explicit SeedBreedingQualityService(ISeedBreedingRandomValueProvider* random);

    // Draws a value only with an enhancer.
    Config::Inventory::Item::ItemQuality RollResultQuality(const SeedBreedingEnhancerItemConfig* enhancer);
    SeedBreedingQualityDistribution GetDistribution(const SeedBreedingEnhancerItemConfig* enhancer) const;

private:
    ISeedBreedingRandomValueProvider* random_;
};

} // namespace Runtime::SeedBreeding
