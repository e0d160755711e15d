#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::SeedBreeding { class SeedBreedingWorkbench; }

namespace Runtime::GameSignals {

// The player collected the result of a seed cross.
// Published by value: the bus and every listener get their own copy.
class SeedBreedingCollectedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    SeedBreedingCollectedSignal(::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench,
        const ::Config::Inventory::Item::InventoryItemConfig* result,
        int amount)
        : workbench_(workbench), result_(result), amount_(amount) {}

    ::Runtime::SeedBreeding::SeedBreedingWorkbench* Workbench() const { return workbench_; }
    const ::Config::Inventory::Item::InventoryItemConfig* Result() const { return result_; }
    int Amount() const { return amount_; }

private:
    ::Runtime::SeedBreeding::SeedBreedingWorkbench* workbench_;
    const ::Config::Inventory::Item::InventoryItemConfig* result_;
    int amount_;
};

} // namespace Runtime::GameSignals
