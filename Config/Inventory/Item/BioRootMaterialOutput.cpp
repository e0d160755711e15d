/*
 * Decides an output's own chance roll and clamps its loaded numbers to usable ranges.
 */
#include "Config/Inventory/Item/BioRootMaterialOutput.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Maths.h"

namespace Config::Inventory::Item {

namespace {
using Engine::Math::Clamp01;
} // namespace

bool BioRootMaterialOutput::ShouldSpawn(const BioRootRandomSource& random) const {
    if (!CanSpawn()) return false;
    const float chance = Clamp01(Chance);
    if (chance >= 1.0f) return true;
    if (chance <= 0.0f) return false;
    // Strictly less: at chance 0.25 a draw of 0.2 spawns and 0.25 does not.
    return random() < chance;
}

void BioRootMaterialOutput::Normalize() {
    Amount = std::max(1, Amount);
    RollGroup = std::max(0, RollGroup);
    Chance = Clamp01(Chance);
    // An infinite or NaN weight becomes 0.
    Weight = std::isfinite(Weight) ? std::max(0.0f, Weight) : 0.0f;
}

} // namespace Config::Inventory::Item
