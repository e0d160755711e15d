#pragma once

namespace Config::Inventory::Item {

// A plant item's own stat multipliers; multiplied with its quality tier's when planted.
struct PlantStatModifiers {
    static constexpr float MinimumMultiplier = 0.01f;

    float HealthMultiplier = 1.0f;
    float DamageMultiplier = 1.0f;
    float AttackSpeedMultiplier = 1.0f;
    float RangeMultiplier = 1.0f;

    // Raises each multiplier to at least 0.01; a NaN stays NaN.
    void Normalize();
};

} // namespace Config::Inventory::Item
