/*
 * Answers whether a place may be planted: while no owner holds a restriction every non-null place
 * may, and while one does only the places it listed.
 */
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacementPolicy.h"

#include "Engine/Core/Errors.h"

namespace Runtime::Interactable::Target::PlantPlace {

bool PlantPlacementPolicy::IsPlantingAllowed(const PlantPlace* place) const {
    if (place == nullptr) return false;
    if (restrictionOwner_ != nullptr) return allowedPlaces_.count(place) > 0;
    return true;
}

// A second call replaces both the earlier owner and its list; an empty list blocks every place.
void PlantPlacementPolicy::RestrictTo(const void* owner, const std::vector<PlantPlace*>& allowedPlaces) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    restrictionOwner_ = owner;
    allowedPlaces_.clear();
    for (const PlantPlace* place : allowedPlaces) {
        if (place != nullptr) allowedPlaces_.insert(place);
    }
}

// A former owner's late call changes nothing once another has taken over.
void PlantPlacementPolicy::ClearRestriction(const void* owner) {
    if (owner == nullptr || owner != restrictionOwner_) return;
    restrictionOwner_ = nullptr;
    allowedPlaces_.clear();
}

} // namespace Runtime::Interactable::Target::PlantPlace
