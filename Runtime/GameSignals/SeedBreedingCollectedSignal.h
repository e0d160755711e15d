#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// The player collected the result of a seed cross.
// Published by value: the bus and every listener get their own copy.
struct SeedBreedingCollectedSignal {
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench = nullptr;
    const ::Config::Inventory::Item::InventoryItemConfig* Result = nullptr;
    int Amount = 0;
};

} // namespace Runtime::GameSignals
