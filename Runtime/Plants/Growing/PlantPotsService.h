#pragma once
#include <vector>

#include "Engine/Scene/Object.h"

namespace Runtime::Plants::Growing {

class PlantPot;

// The pots the scene was built with, read by the save participant; bought pots are not here.
// Destroyed pots read as null.
class PlantPotsService {
public:
    PlantPotsService() = default;
    explicit PlantPotsService(const std::vector<PlantPot*>& scenePlantPots);

    const std::vector<Engine::WeakRef<PlantPot>>& ScenePlantPots() const { return pots_; }
    // The live pots, in scene order.
    std::vector<PlantPot*> PlantPots() const;

private:
    std::vector<Engine::WeakRef<PlantPot>> pots_;
};

} // namespace Runtime::Plants::Growing
