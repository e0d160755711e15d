#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantStatModifiers.h"

namespace Engine { class Template; }

namespace Config::Inventory::Item {

// A defender plant the player plants on a plant place.
class PlantItemConfig : public InventoryItemConfig {
public:
    // The defender template placed on a plant place; none when unset.
    const Engine::Template* PlantTemplate = nullptr;
    Config::Inventory::Item::PlantStatModifiers StatModifiers;

    void OnValidate() override;
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
