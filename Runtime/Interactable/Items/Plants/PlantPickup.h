#pragma once
#include "Engine/Scene/Object.h"
#include "Runtime/Interactable/Items/WorldItem.h"

namespace Runtime::Interactable::Target::PlantPlace { class PlantPlace; }

namespace Runtime::Interactable::Items::Plants {

// Lets a plant lying in the world be picked up. Once planted it is forbidden for as long
// as the plant lives, and it leaves the spawned world items: the place alone saves its
// plant, so the plant is never written again as a free pick-up.
class PlantPickup final : public WorldItem {
public:
    bool PickupAllowed = true;

    PlantPickup();

    Target::PlantPlace::PlantPlace* PlantedPlace() const { return plantedPlace_.Get(); }
    bool CanPickup(Player::Interactor& interactor) override;
    void SetPickupAllowed(bool allowed) { PickupAllowed = allowed; }
    // Stores the place, forbids pickup and leaves the spawned list.
    void MarkAsPlaced(Target::PlantPlace::PlantPlace* place);

private:
    Engine::WeakRef<Target::PlantPlace::PlantPlace> plantedPlace_;
};

} // namespace Runtime::Interactable::Items::Plants
