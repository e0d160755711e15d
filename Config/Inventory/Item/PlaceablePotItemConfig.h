#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Engine { class Template; }

namespace Config::Inventory::Item {

// A plant pot the player places on a pot marker.
class PlaceablePotItemConfig : public InventoryItemConfig {
public:
    // The plant pot template spawned when the pot is placed; required at load.
    const Engine::Template* PotTemplate = nullptr;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
