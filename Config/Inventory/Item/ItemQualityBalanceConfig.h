#pragma once
#include <optional>
#include <vector>

#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Engine/Resources/ConfigAsset.h"

namespace Config::Inventory::Item {

// The quality tiers of the game. A valid asset holds exactly one tier per quality;
// ItemQualityService checks that when it is built.
class ItemQualityBalanceConfig : public Engine::ConfigAsset {
public:
    // None when the asset says null; an entry is none when it is null in the asset.
    std::optional<std::vector<std::optional<ItemQualityTierConfig>>> Tiers =
        std::vector<std::optional<ItemQualityTierConfig>>{};

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
