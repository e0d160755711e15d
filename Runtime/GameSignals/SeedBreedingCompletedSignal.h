#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Config::SeedBreeding { class SeedCrossRecipeConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// A seed cross finished as game time advanced.
// Published by value: the bus and every listener get their own copy.
class SeedBreedingCompletedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    SeedBreedingCompletedSignal(::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench,
        const ::Config::SeedBreeding::SeedCrossRecipeConfig* recipe,
        const ::Config::Inventory::Item::InventoryItemConfig* result)
        : workbench_(workbench), recipe_(recipe), result_(result) {}

    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench() const { return workbench_; }
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* Recipe() const { return recipe_; }
    const ::Config::Inventory::Item::InventoryItemConfig* Result() const { return result_; }

private:
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench_;
    const ::Config::SeedBreeding::SeedCrossRecipeConfig* recipe_;
    const ::Config::Inventory::Item::InventoryItemConfig* result_;
};

} // namespace Runtime::GameSignals
