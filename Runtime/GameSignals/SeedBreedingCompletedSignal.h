#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Config::SeedBreeding { class SeedCrossRecipeConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// A seed cross finished as game time advanced.
// Published by value: the bus and every listener get their own copy.
struct SeedBreedingCompletedSignal {
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench = nullptr;
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* Recipe = nullptr;
    const ::Config::Inventory::Item::InventoryItemConfig* Result = nullptr;
};

} // namespace Runtime::GameSignals
