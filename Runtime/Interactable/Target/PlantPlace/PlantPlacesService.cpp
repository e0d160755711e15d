/*
 * Holds weak references to the scene's plant places and hands out raw pointers to those still
 * alive at the time of the call.
 */
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacesService.h"

#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"

namespace Runtime::Interactable::Target::PlantPlace {

PlantPlacesService::PlantPlacesService(const std::vector<PlantPlace*>& scenePlantPlaces) {
    places_.reserve(scenePlantPlaces.size());
    for (PlantPlace* place : scenePlantPlaces) places_.emplace_back(place);
}

std::vector<PlantPlace*> PlantPlacesService::PlantPlaces() const {
    std::vector<PlantPlace*> live;
    live.reserve(places_.size());
    for (const auto& place : places_) {
        // Destroyed places are skipped, so an index here can differ from one in ScenePlantPlaces.
        if (PlantPlace* p = place.GetLive()) live.push_back(p);
    }
    return live;
}

} // namespace Runtime::Interactable::Target::PlantPlace
