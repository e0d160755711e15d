#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"

#include <functional>
#include <memory>

#include "Engine/Core/Errors.h"

namespace Runtime::Enemy::Spawning {

Engine::Lease WaveAvailabilityGate::Block(const void* owner) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    const bool wasBlocked = IsBlocked();
    owners_.insert(owner);
    if (IsBlocked() != wasBlocked) changed_.Raise(IsBlocked());
    // The lease may outlive the gate (a holder's member destroyed after the scene's services).
    std::weak_ptr<int> alive = alive_;
    return Engine::MakeLease([this, owner, alive] {
        if (!alive.expired()) Release(owner);
    });
}

void WaveAvailabilityGate::Release(const void* owner) {
    const bool wasBlocked = IsBlocked();
    owners_.erase(owner);
    if (IsBlocked() != wasBlocked) changed_.Raise(IsBlocked());
}

} // namespace Runtime::Enemy::Spawning
