#pragma once
#include <memory>
#include <string>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Engine/Resources/ConfigAsset.h"

namespace Runtime::Plants::Growing {
class PlantGrowthRecipeConfig;
}

namespace Config::SeedBreeding {

// One seed species of the breeding catalogue: the seed, the plant it grows into and the
// texts and ratings the windows show for it.
class SeedCatalogEntryConfig : public Engine::ConfigAsset {
public:
    static constexpr int DefaultRating = 3;

    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Seed;
    std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> Plant;
    std::shared_ptr<const Runtime::Plants::Growing::PlantGrowthRecipeConfig> GrowthRecipe;
    // Attack range in field cells, before multipliers.
    int RangeCells = 7;
    std::string TypeLabel;
    std::string AttackDescription;
    std::string FeatureDescription;
    std::string SeedAcquisitionHint;
    int DamageRating = DefaultRating;
    int AttackSpeedRating = DefaultRating;
    int RangeRating = DefaultRating;
    int GrowthRating = DefaultRating;

    // Missing references are left for the catalogue's validation to report.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::SeedBreeding
