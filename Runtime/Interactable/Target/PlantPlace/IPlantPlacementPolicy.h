#pragma once
#include <vector>

namespace Runtime::Interactable::Target::PlantPlace {

class PlantPlace;

// Lets one owner at a time (the day-one tutorial) restrict planting to chosen places.
class IPlantPlacementPolicy {
public:
    virtual ~IPlantPlacementPolicy() = default;
    virtual bool IsPlantingAllowed(const PlantPlace* place) const = 0;
    // The last owner wins; an empty list allows no place while the restriction holds.
    virtual void RestrictTo(const void* owner, const std::vector<PlantPlace*>& allowedPlaces) = 0;
    // Only the current owner lifts its restriction.
    virtual void ClearRestriction(const void* owner) = 0;
};

} // namespace Runtime::Interactable::Target::PlantPlace
