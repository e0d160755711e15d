#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// Added to a cross, it makes the result Epic with this chance and Rare otherwise.
class SeedBreedingEnhancerItemConfig : public InventoryItemConfig {
public:
    float EpicResultChance = 0.2f;

    void OnValidate() override;
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
