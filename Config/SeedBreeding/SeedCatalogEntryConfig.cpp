/*
 * Reads one catalogue entry: its links to a seed, a plant and a growth recipe, then its texts and
 * ratings. Load does not test whether the links are set or fit together; SeedBreedingCatalogConfig
 * does that when it validates its entries.
 */
#include "Config/SeedBreeding/SeedCatalogEntryConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"

namespace Config::SeedBreeding {

void SeedCatalogEntryConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Seed = Engine::ReadAsset<Config::Inventory::Item::InventoryItemConfig>(data, "Seed", context);
    Plant = Engine::ReadAsset<Config::Inventory::Item::PlantItemConfig>(data, "Plant", context);
    GrowthRecipe = Engine::ReadAsset<Runtime::Plants::Growing::PlantGrowthRecipeConfig>(data, "GrowthRecipe", context);
    // From here on each field's current value is passed as the fallback, and the numbers are
    // stored as they are read, without being limited to a range.
    RangeCells = Engine::ReadInt(data, "RangeCells", RangeCells, context);
    TypeLabel = Engine::ReadString(data, "TypeLabel", TypeLabel, context);
    AttackDescription = Engine::ReadString(data, "AttackDescription", AttackDescription, context);
    FeatureDescription = Engine::ReadString(data, "FeatureDescription", FeatureDescription, context);
    SeedAcquisitionHint = Engine::ReadString(data, "SeedAcquisitionHint", SeedAcquisitionHint, context);
    DamageRating = Engine::ReadInt(data, "DamageRating", DamageRating, context);
    AttackSpeedRating = Engine::ReadInt(data, "AttackSpeedRating", AttackSpeedRating, context);
    RangeRating = Engine::ReadInt(data, "RangeRating", RangeRating, context);
    GrowthRating = Engine::ReadInt(data, "GrowthRating", GrowthRating, context);
}

} // namespace Config::SeedBreeding
