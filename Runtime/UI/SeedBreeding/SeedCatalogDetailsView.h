#pragma once
#include <string>

namespace Runtime::UI::SeedBreeding {

// The catalogue page's details pane. Its stat normalisers and number format are shared
// with the plant card and the inventory's item details.
class SeedCatalogDetailsView {
public:
    static constexpr float MaximumDamage = 15.0f;
    static constexpr float MaximumAttackIntervalMilliseconds = 3000.0f;
    static constexpr float MaximumRangeCells = 7.0f;

    // Damage over 15, within 0..1.
    static float NormalizeDamage(float damage);
    // A faster attack fills more: 1 for a negative interval, else 1 - min(ms, 3000) / 3000.
    static float NormalizeAttackSpeed(float attackIntervalMilliseconds);
    // Cells over 7, within 0..1.
    static float NormalizeRange(float rangeCells);
    // At most two decimals, no trailing zeros ("0.##"), with "."; the text catalogue turns
    // the separator for the language shown.
    static std::string FormatNumber(float value);
};

} // namespace Runtime::UI::SeedBreeding
