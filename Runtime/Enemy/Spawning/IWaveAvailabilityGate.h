#pragma once
#include "Engine/Core/Event.h"

namespace Runtime::Enemy::Spawning {

// Holds back the start of a wave's countdown or calendar wait (and suspends one that runs)
// while any owner holds a lease. A wave already in progress is not affected.
class IWaveAvailabilityGate {
public:
    virtual ~IWaveAvailabilityGate() = default;
    virtual bool IsBlocked() const = 0;
    // Raised with the new blocked state whenever it flips.
    virtual Engine::Event<bool>& Changed() = 0;
    // Argument-null for no owner. Blocking again with the same owner adds nothing, and
    // disposing any one of an owner's leases releases that owner.
    virtual Engine::Lease Block(const void* owner) = 0;
};

} // namespace Runtime::Enemy::Spawning
