#pragma once
#include <memory>

#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Config::Inventory::Item {

// An item guaranteed for a material's first jobs, then ever more likely with every miss.
struct BioRootProgressiveReward {
    std::shared_ptr<const InventoryItemConfig> Item;
    float BaseChance = 0.2f;
    float ChancePerMiss = 0.07f;
    int GuaranteedFirst = 3;
};

} // namespace Config::Inventory::Item
