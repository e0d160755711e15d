#include "Config/Inventory/Item/PlantStatModifiers.h"

namespace Config::Inventory::Item {

namespace {
// Written as a comparison so that NaN passes through unchanged.
void RaiseToMinimum(float& value) {
    if (value < PlantStatModifiers::MinimumMultiplier) value = PlantStatModifiers::MinimumMultiplier;
}
} // namespace

void PlantStatModifiers::Normalize() {
    RaiseToMinimum(HealthMultiplier);
    RaiseToMinimum(DamageMultiplier);
    RaiseToMinimum(AttackSpeedMultiplier);
    RaiseToMinimum(RangeMultiplier);
}

} // namespace Config::Inventory::Item
