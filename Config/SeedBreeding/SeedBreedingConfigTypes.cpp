/*
 * Ties the three breeding asset classes to the names the registry knows them by. The names are
 * plain text, so renaming a class does not change the name it is registered under.
 */
#include "Config/SeedBreeding/SeedBreedingConfigTypes.h"

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Config/SeedBreeding/SeedCatalogEntryConfig.h"
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"
#include "Engine/Resources/AssetTypeRegistry.h"

namespace Config::SeedBreeding {

void RegisterSeedBreedingConfigTypes(Engine::AssetTypeRegistry& registry) {
    registry.Register<SeedCrossRecipeConfig>("SeedCrossRecipeConfig");
    registry.Register<SeedCatalogEntryConfig>("SeedCatalogEntryConfig");
    registry.Register<SeedBreedingCatalogConfig>("SeedBreedingCatalogConfig");
}

} // namespace Config::SeedBreeding
