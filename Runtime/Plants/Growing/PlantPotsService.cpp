/*
 * Keeps weak references to the scene's pots in the order given and, on request, lists those still
 * alive.
 */
#include "Runtime/Plants/Growing/PlantPotsService.h"

#include "Runtime/Plants/Growing/PlantPot.h"

namespace Runtime::Plants::Growing {

PlantPotsService::PlantPotsService(const std::vector<PlantPot*>& scenePlantPots) {
    pots_.reserve(scenePlantPots.size());
    for (PlantPot* pot : scenePlantPots) pots_.emplace_back(pot);
}

// Builds a new list at each call, so pots destroyed since the last call drop out; the pointers are
// for immediate use, not for keeping.
std::vector<PlantPot*> PlantPotsService::PlantPots() const {
    std::vector<PlantPot*> live;
    live.reserve(pots_.size());
    for (const auto& pot : pots_) {
        if (PlantPot* p = pot.GetLive()) live.push_back(p);
    }
    return live;
}

} // namespace Runtime::Plants::Growing
