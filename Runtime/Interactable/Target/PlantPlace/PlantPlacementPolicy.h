/*
 * Keeps one planting restriction at a time, tagged with the owner that set it, so lifting it takes
 * that same pointer.
 */
#pragma once
#include <unordered_set>

#include "Runtime/Interactable/Target/PlantPlace/IPlantPlacementPolicy.h"

namespace Runtime::Interactable::Target::PlantPlace {

class PlantPlacementPolicy final : public IPlantPlacementPolicy {
public:
    bool IsPlantingAllowed(const PlantPlace* place) const override;
    // Argument-null naming "owner" without one.
    void RestrictTo(const void* owner, const std::vector<PlantPlace*>& allowedPlaces) override;
    void ClearRestriction(const void* owner) override;

    bool IsRestricted() const { return restrictionOwner_ != nullptr; }

private:
    // Only compared by address, never dereferenced; null means unrestricted.
    const void* restrictionOwner_ = nullptr;
    std::unordered_set<const PlantPlace*> allowedPlaces_;
};

} // namespace Runtime::Interactable::Target::PlantPlace
