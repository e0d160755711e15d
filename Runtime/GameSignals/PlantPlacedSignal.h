#pragma once

namespace Config::Inventory::Item { class PlantItemConfig; }
namespace Runtime::Player { class Interactor; }
namespace Runtime::Interactable::Target::PlantPlace { class PlantPlace; }

namespace Runtime::GameSignals {

// A defender was planted on a plant place.
// Published as a shared object; the references it carries may be null.
struct PlantPlacedSignal {
    ::Runtime::Interactable::Target::PlantPlace::PlantPlace* Place = nullptr;
    const ::Config::Inventory::Item::PlantItemConfig* PlantItem = nullptr;
    ::Runtime::Player::Interactor* Interactor = nullptr;
};

} // namespace Runtime::GameSignals
