#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// The garden shovel, which removes a planted defender.
class ShovelItemConfig : public InventoryItemConfig {};

} // namespace Config::Inventory::Item
