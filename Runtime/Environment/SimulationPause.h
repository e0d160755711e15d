#pragma once
#include "Engine/Core/Event.h"

namespace Runtime::Environment {

class IGameClock;

// The process-wide pause of modal windows and adverts: while any lease lives the engine's
// time scale is 0 and the audio listener is paused; when a clock is given, the lease also
// holds a pause of that game clock. It survives scene reloads.
class SimulationPause {
public:
    SimulationPause() = delete;

    static bool IsPaused();
    // The first acquisition saves the time scale and audio pause; the last release puts
    // them back. A null owner with a clock is an argument error (from the clock).
    static Engine::Lease Acquire(IGameClock* clock, const void* owner);
    // Engine load hook: gives back what live leases took and forgets them.
    static void Reset();
};

} // namespace Runtime::Environment
