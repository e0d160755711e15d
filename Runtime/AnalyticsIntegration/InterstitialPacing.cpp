/*
 * Paces adverts by active play time: Tick adds seconds, TryBegin claims the in-flight slot once
 * enough have built up, Shown zeroes the count, and End frees the slot.
 */
#include "Runtime/AnalyticsIntegration/InterstitialPacing.h"

#include <algorithm>
#include <cmath>

namespace Runtime::AnalyticsIntegration {

void InterstitialPacing::Tick(double deltaSeconds, bool active) {
    if (!active || InFlight || !std::isfinite(deltaSeconds)) return;
    ActiveSeconds += std::max(0.0, deltaSeconds);
}

void InterstitialPacing::Shown() {
    // Ignored unless TryBegin has claimed the slot, so a stray call keeps the accumulated time.
    if (InFlight) ActiveSeconds = 0.0;
}

bool InterstitialPacing::TryBegin(double minimumSeconds, bool safeBreak, bool available) {
    if (!safeBreak || !available || InFlight || ActiveSeconds < minimumSeconds) return false;
    InFlight = true;
    return true;
}

} // namespace Runtime::AnalyticsIntegration
