#include "Config/Inventory/Item/PlaceablePotItemConfig.h"

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

void PlaceablePotItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Every placed pot is re-created from this template: without one no bought pot could be saved.
    PotTemplate = Engine::ReadTemplate(data, "PotTemplate", context);
    if (PotTemplate == nullptr) context.Fail("a placeable pot needs a PotTemplate");
    InventoryItemConfig::Load(data, context);
}

} // namespace Config::Inventory::Item
