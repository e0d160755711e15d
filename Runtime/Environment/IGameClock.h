#pragma once
#include "Engine/Core/Event.h"
#include "Runtime/Environment/GameTimeAdvance.h"

namespace Runtime::Environment {

// Game time: the time in which pots grow, seeds are crossed and the calendar's hours
// pass. It stops while any pause lease lives.
class IGameClock {
public:
    virtual ~IGameClock() = default;

    // Everything that reacts to time passing listens here.
    virtual Engine::Event<const GameTimeAdvance&>& Advanced() = 0;
    // Raised after every Advanced listener has seen the same advance.
    virtual Engine::Event<const GameTimeAdvance&>& AdvanceCompleted() = 0;
    virtual bool IsPaused() const = 0;
    // Real seconds per 24-hour game day at time scale 1.
    virtual float CycleDurationSeconds() const = 0;
    // Stops game time until the lease is disposed. The owner (never null) only names the holder.
    virtual Engine::Lease AcquirePause(const void* owner) = 0;
    // False while paused; hours must be finite and at least 0.
    virtual bool TrySkipHours(float hours) = 0;
};

} // namespace Runtime::Environment
