#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// An item that takes game hours off a timed process.
class ProcessAcceleratorItemConfig : public InventoryItemConfig {
public:
    static constexpr float MinimumReductionHours = 0.1f;

    float ReductionHours = 3.0f;

    void OnValidate() override;
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Inventory::Item
