#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// The lane-mower item, used on a mower's placement marker.
class GrassCutterInventoryItemConfig : public InventoryItemConfig {};

} // namespace Config::Inventory::Item
