#pragma once

namespace Runtime::AnalyticsIntegration {

// Seconds of active play since the last advert, and whether one is on screen.
class InterstitialPacing {
public:
    double ActiveSeconds = 0.0;
    bool InFlight = false;

    // Counts a finite, non-negative delta while active and no advert is in flight.
    void Tick(double deltaSeconds, bool active);
    void ResetInterval() { ActiveSeconds = 0.0; }
    void Shown();
    void End() { InFlight = false; }
    bool TryBegin(double minimumSeconds, bool safeBreak, bool available);
};

} // namespace Runtime::AnalyticsIntegration
