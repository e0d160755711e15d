#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::Interactable::Target::PlantPlace {

class PlantPlace;

// The scene's plant places, read by the save participant. Destroyed places read as null.
class PlantPlacesService {
public:
    PlantPlacesService() = default;
    explicit PlantPlacesService(const std::vector<PlantPlace*>& scenePlantPlaces);

    const std::vector<Engine::WeakRef<PlantPlace>>& ScenePlantPlaces() const { return places_; }
    // The live places, in scene order.
    std::vector<PlantPlace*> PlantPlaces() const;

private:
    std::vector<Engine::WeakRef<PlantPlace>> places_;
};

} // namespace Runtime::Interactable::Target::PlantPlace
