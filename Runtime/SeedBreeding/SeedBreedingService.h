#pragma once
#include <map>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQuality.h"
#include "Engine/Core/Event.h"
#include "Runtime/SeedBreeding/SeedQualityDiscovery.h"

namespace Config::SeedBreeding {
class SeedBreedingCatalogConfig;
class SeedCrossRecipeConfig;
} // namespace Config::SeedBreeding

namespace Runtime::SeedBreeding {

// The running game's discovery record: the highest quality each seed species has been
// seen at. Answers the breeding window's questions and is saved with the workbench.
class SeedBreedingService {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;
    using ItemQuality = Config::Inventory::Item::ItemQuality;
    using SeedBreedingCatalogConfig = Config::SeedBreeding::SeedBreedingCatalogConfig;
    using SeedCrossRecipeConfig = Config::SeedBreeding::SeedCrossRecipeConfig;

    // Raised when a discovery rises and once after a restore.
    Engine::Event<> CatalogChanged;

    // Argument-null naming "catalog"; validates the catalogue, so a broken one stops the
    // scene's wiring; then knows the initial seeds at Common.
    explicit SeedBreedingService(const SeedBreedingCatalogConfig* catalog);

    const SeedBreedingCatalogConfig& Catalog() const { return *catalog_; }
    const SeedCrossRecipeConfig* FindRecipe(const InventoryItemConfig* baseSeed,
                                            const InventoryItemConfig* geneticMaterial) const;
    // The recipe exists and its result is discovered.
    bool IsRecipeDiscovered(const SeedCrossRecipeConfig* recipe) const;
    bool IsSeedDiscovered(const InventoryItemConfig* seed) const;
    // False with Common when the seed is unknown or empty.
    bool TryGetHighestDiscoveredQuality(const InventoryItemConfig* seed, ItemQuality& highestQuality) const;
    bool IsQualityDiscovered(const InventoryItemConfig* seed, ItemQuality quality) const;
    // Only seeds; the quality clamped to Common..Epic; true when the record rose.
    bool DiscoverSeed(const InventoryItemConfig* seed, ItemQuality quality);

    // Sorted by id.
    std::vector<std::string> CaptureDiscoveredSeeds() const;
    std::vector<SeedQualityDiscovery> CaptureDiscoveredSeedQualities() const;
    // Starts again from the initial seeds, then enters every id the catalogue still knows
    // (plain ids at Common, records at their quality); unknown ids are dropped. Raises
    // CatalogChanged once.
    void RestoreDiscoveredSeeds(const std::vector<std::string>* seedIds,
                                const std::vector<SeedQualityDiscovery>* qualityDiscoveries);

private:
    void AddInitialSeeds();
    // Raises the stored quality only; true when it rose or was new.
    bool Raise(const std::string& seedId, ItemQuality quality);

    const SeedBreedingCatalogConfig* catalog_;
    std::map<std::string, ItemQuality> highestDiscoveredQualityBySeedId_;
};

// Clamped to Common..Epic.
Config::Inventory::Item::ItemQuality ClampQuality(Config::Inventory::Item::ItemQuality quality);

} // namespace Runtime::SeedBreeding
