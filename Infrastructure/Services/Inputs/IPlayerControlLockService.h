#pragma once
#include "Engine/Core/Event.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockFlags.h"

namespace Infrastructure::Services::Inputs {

// Control locks are leases: a flag stays locked while any live lock holds it.
class IPlayerControlLockService {
public:
    virtual ~IPlayerControlLockService() = default;

    virtual bool IsMovementLocked() const = 0;
    virtual bool IsLookLocked() const = 0;
    virtual bool IsInteractionLocked() const = 0;
    virtual bool IsInventoryLocked() const = 0;
    // The lock lasts until the token is disposed; disposing it twice is harmless.
    virtual Engine::Lease Lock(PlayerControlLockFlags flags) = 0;
};

} // namespace Infrastructure::Services::Inputs
