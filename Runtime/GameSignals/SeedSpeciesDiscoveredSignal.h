#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A seed species was bred for the first time in any quality.
// Published by value: the bus and every listener get their own copy.
struct SeedSpeciesDiscoveredSignal {
    const ::Config::Inventory::Item::InventoryItemConfig* Seed = nullptr;
};

} // namespace Runtime::GameSignals
