#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Plants::Growing { class PlantPot; }

namespace Runtime::GameSignals {

// A seed was planted in a pot; SeedItem is the active growth recipe's seed.
// Published as a shared object; the references it carries may be null.
struct PlantPotSeedPlantedSignal {
    ::Runtime::Plants::Growing::PlantPot* Pot = nullptr;
    const ::Config::Inventory::Item::InventoryItemConfig* SeedItem = nullptr;
    ::Runtime::Player::Interactor* Interactor = nullptr;
};

} // namespace Runtime::GameSignals
