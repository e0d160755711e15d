/*
 * Sets a plant up as a single item that is destroyed when taken, and turns pick-up off once it is
 * planted.
 */
#include "Runtime/Interactable/Items/Plants/PlantPickup.h"

#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

namespace Runtime::Interactable::Items::Plants {

PlantPickup::PlantPickup() {
    DestroyOnPickup = true;
    Amount = 1;
}

bool PlantPickup::CanPickup(Player::Interactor&) { return PickupAllowed; }

void PlantPickup::MarkAsPlaced(Target::PlantPlace::PlantPlace* place) {
    plantedPlace_ = place;
    PickupAllowed = false;
    // For a plant that was never listed, no entry matches and nothing of it changes.
    if (worldItemsService_ != nullptr) worldItemsService_->RemoveSpawned(this);
}

} // namespace Runtime::Interactable::Items::Plants
