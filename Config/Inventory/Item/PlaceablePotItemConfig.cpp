#include "Config/Inventory/Item/PlaceablePotItemConfig.h"

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

void PlaceablePotItemConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    PotTemplate = Engine::ReadTemplate(data, "PotTemplate", context);
    InventoryItemConfig::Load(data, context);
}

} // namespace Config::Inventory::Item
