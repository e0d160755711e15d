#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Environment/GameDuration.h"

namespace Config::SeedBreeding {

// One cross at the breeding workbench: a base seed with a mutation material, in that
// order, gives ResultAmount of ResultSeed after Duration.
class SeedCrossRecipeConfig : public Engine::ConfigAsset {
public:
    using InventoryItemConfig = Config::Inventory::Item::InventoryItemConfig;

    std::string Id;
    // Ids this recipe had before; saved crosses naming one still find it. No array at all
    // is kept apart until validation replaces it by an empty one.
    std::optional<std::vector<std::string>> PreviousSaveIds{std::in_place};
    std::shared_ptr<const InventoryItemConfig> BaseSeed;
    std::shared_ptr<const InventoryItemConfig> GeneticMaterial;
    std::shared_ptr<const InventoryItemConfig> ResultSeed;
    int ResultAmount = 1;
    Runtime::Environment::GameDuration Duration{Runtime::Environment::GameDurationMode::GameTime,
                                                Runtime::Environment::GameDurationUnit::Hours, 4.0f};

    // Id, or the asset's name when the id is blank.
    std::string RuntimeId() const;
    // The very same two item assets, in this order.
    bool Matches(const InventoryItemConfig* baseSeed, const InventoryItemConfig* geneticMaterial) const;
    // The runtime id or one of the previous ids; never for a blank id.
    bool MatchesSaveId(const std::string& recipeId) const;

    // ResultAmount at least 1; a missing previous-id array becomes empty.
    void OnValidate();
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::SeedBreeding
