#pragma once
#include "Engine/Core/Event.h"

namespace Runtime::Enemy::Core {

// The house door as the zombies see it.
class IDoor {
public:
    virtual ~IDoor() = default;
    // Raised when the door's state changes.
    virtual Engine::Event<>& StateChanged() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsBroken() const = 0;
    virtual float CurrentHealth() const = 0;
    virtual float MaxHealth() const = 0;
    // A zombie reached the door: the run ends (once), whatever the door's state.
    virtual void EnemyEntered() = 0;
    virtual void ApplyDamage(float damage) = 0;
};

} // namespace Runtime::Enemy::Core
