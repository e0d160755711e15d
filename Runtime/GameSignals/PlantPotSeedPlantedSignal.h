#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Plants::Growing { class PlantPot; }

namespace Runtime::GameSignals {

// A seed was planted in a pot; SeedItem is the active growth recipe's seed.
// Published as a shared object; the references it carries may be null.
class PlantPotSeedPlantedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    PlantPotSeedPlantedSignal(::Runtime::Plants::Growing::PlantPot* pot,
        const ::Config::Inventory::Item::InventoryItemConfig* seedItem,
        ::Runtime::Player::Interactor* interactor)
        : pot_(pot), seedItem_(seedItem), interactor_(interactor) {}

    ::Runtime::Plants::Growing::PlantPot* Pot() const { return pot_; }
    const ::Config::Inventory::Item::InventoryItemConfig* SeedItem() const { return seedItem_; }
    ::Runtime::Player::Interactor* Interactor() const { return interactor_; }

private:
    ::Runtime::Plants::Growing::PlantPot* pot_;
    const ::Config::Inventory::Item::InventoryItemConfig* seedItem_;
    ::Runtime::Player::Interactor* interactor_;
};

} // namespace Runtime::GameSignals
