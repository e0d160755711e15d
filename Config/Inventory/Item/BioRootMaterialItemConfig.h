#pragma once
#include <optional>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialOutput.h"
#include "Config/Inventory/Item/BioRootProgressiveReward.h"
#include "Config/Inventory/Item/BioRootRollGroupConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Runtime/Environment/GameDuration.h"

namespace Config::Inventory::Item {

// Something the bioroot machine processes (a corpse): what one job takes, how long it runs
// and what it can give.
class BioRootMaterialItemConfig : public InventoryItemConfig {
public:
    BioRootMaterialItemConfig();

    int ConsumeAmount = 1;
    Runtime::Environment::GameDuration ProcessingDuration{Runtime::Environment::GameDurationMode::RealTime,
                                                          Runtime::Environment::GameDurationUnit::Seconds, 5.0f};
    // Absent arrays stay empty optionals: the roll treats them as nothing to give.
    std::optional<std::vector<BioRootMaterialOutput>> Outputs;
    std::optional<std::vector<BioRootRollGroupConfig>> RollGroups;
    std::optional<BioRootProgressiveReward> ProgressiveReward;

    // Consume amount at least 1, every output and group normalised.
    void OnValidate() override;
    // Fails the asset for a repeated group id, an output naming a missing group, an unknown
    // selection mode or output type, and a blank id on the material or on a seed or culture
    // it gives (the pity counters are kept by those ids).
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
