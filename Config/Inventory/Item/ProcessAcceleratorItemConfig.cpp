/*
 * Reads the hours before calling the base Load, whose validation hook then applies the minimum.
 */
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

void ProcessAcceleratorItemConfig::OnValidate() {
    InventoryItemConfig::OnValidate();
    // The negated test also catches NaN, which becomes 0.1 just as 0 does.
    if (!(ReductionHours >= MinimumReductionHours)) ReductionHours = MinimumReductionHours;
}

void ProcessAcceleratorItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    ReductionHours = Engine::ReadFloat(data, "ReductionHours", ReductionHours, context);
    InventoryItemConfig::Load(data, context);
}

} // namespace Config::Inventory::Item
