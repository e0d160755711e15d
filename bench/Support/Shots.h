#pragma once
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Runtime/Plants/Power/PeaShootPower.h"
#include "Runtime/Plants/Power/WatermelonLobPower.h"

namespace BenchSupport {

// What a defender has let fly so far: peas fired, shells lobbed, gusts blown.
inline long long ShotsOf(const Runtime::Plants::Core::BasePlant& plant) {
    long long shots = 0;
    if (auto* p = plant.GetComponent<Runtime::Plants::Power::PeaShootPower>()) shots += p->ShotsFired();
    if (auto* w = plant.GetComponent<Runtime::Plants::Power::WatermelonLobPower>()) shots += w->ReleasedCount();
    if (auto* m = plant.GetComponent<Runtime::Plants::Power::MushroomGustPower>()) shots += m->ReleasedCount();
    return shots;
}

} // namespace BenchSupport
