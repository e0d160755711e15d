#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class PlantItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Interactable::Target::PlantPlace { class PlantPlace; }

namespace Runtime::GameSignals {

// A defender was planted on a plant place.
// Published as a shared object; the references it carries may be null.
class PlantPlacedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    PlantPlacedSignal(::Runtime::Interactable::Target::PlantPlace::PlantPlace* place,
        const ::Config::Inventory::Item::PlantItemConfig* plantItem,
        ::Runtime::Player::Interactor* interactor)
        : place_(place), plantItem_(plantItem), interactor_(interactor) {}

    ::Runtime::Interactable::Target::PlantPlace::PlantPlace* Place() const { return place_; }
    const ::Config::Inventory::Item::PlantItemConfig* PlantItem() const { return plantItem_; }
    ::Runtime::Player::Interactor* Interactor() const { return interactor_; }

private:
    ::Runtime::Interactable::Target::PlantPlace::PlantPlace* place_;
    const ::Config::Inventory::Item::PlantItemConfig* plantItem_;
    ::Runtime::Player::Interactor* interactor_;
};

} // namespace Runtime::GameSignals
