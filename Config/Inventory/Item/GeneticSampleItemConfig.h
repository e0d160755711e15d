#pragma once
#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// A genetic sample; only authored content tells what it is for.
class GeneticSampleItemConfig : public InventoryItemConfig {};

} // namespace Config::Inventory::Item
