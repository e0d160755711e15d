#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A seed species was bred for the first time in any quality.
// Published by value: the bus and every listener get their own copy.
class SeedSpeciesDiscoveredSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit SeedSpeciesDiscoveredSignal(const ::Config::Inventory::Item::InventoryItemConfig* seed) : seed_(seed) {}

    const ::Config::Inventory::Item::InventoryItemConfig* Seed() const { return seed_; }

private:
    const ::Config::Inventory::Item::InventoryItemConfig* seed_;
};

} // namespace Runtime::GameSignals
