#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Localization/TextFormat.h"

namespace Runtime::UI::SeedBreeding {

namespace {

// NaN reads as an empty bar.
float Clamp01(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

} // namespace

float SeedCatalogDetailsView::NormalizeDamage(float damage) { return Clamp01(damage / MaximumDamage); }

float SeedCatalogDetailsView::NormalizeAttackSpeed(float attackIntervalMilliseconds) {
    if (attackIntervalMilliseconds < 0.0f) return 1.0f;
    return Clamp01(1.0f - std::min(attackIntervalMilliseconds, MaximumAttackIntervalMilliseconds) /
                              MaximumAttackIntervalMilliseconds);
}

float SeedCatalogDetailsView::NormalizeRange(float rangeCells) { return Clamp01(rangeCells / MaximumRangeCells); }

std::string SeedCatalogDetailsView::FormatNumber(float value) {
    return Localization::TextFormat::Number(static_cast<double>(value), "0.##");
}

} // namespace Runtime::UI::SeedBreeding
