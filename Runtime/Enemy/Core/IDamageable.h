#pragma once

namespace Runtime::Enemy::Core {

// Anything that takes hits: zombies and plants.
class IDamageable {
public:
    virtual ~IDamageable() = default;

    // The object still has health.
    virtual bool IsAlive() const = 0;
    virtual void ApplyDamage(float damage) = 0;
};

} // namespace Runtime::Enemy::Core
