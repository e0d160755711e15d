#pragma once

namespace Runtime::Plants::Animation { class PeaShooterAttackAnimator; }

namespace Runtime::Plants::Power {

// A defender's attack power. The plant place scales it once per planting with the item's
// and its quality tier's multipliers; each call scales the current values again.
class IPlantAttackPower {
public:
    virtual ~IPlantAttackPower() = default;

    virtual float Damage() const = 0;
    // Seconds of one attack cycle.
    virtual float AttackInterval() const = 0;
    // Reach in metres.
    virtual float Range() const = 0;
    // Metres per second.
    virtual float ProjectileSpeed() const = 0;
    // May be null.
    virtual Animation::PeaShooterAttackAnimator* AttackAnimator() const = 0;
    // Each multiplier counts as at least 0.01; a larger attack speed shortens the interval.
    virtual void ApplyStatMultipliers(float damageMultiplier, float attackSpeedMultiplier, float rangeMultiplier) = 0;
};

} // namespace Runtime::Plants::Power
