#pragma once
#include "Runtime/Plants/Attack/PeaProjectile.h"

namespace Runtime::Plants::Attack {

// A pea that also slows the zombie it hits.
class FrostPeaProjectile final : public PeaProjectile {
public:
    static constexpr float MinimumSlowMultiplier = 0.05f;
    static constexpr float MaximumSlowMultiplier = 1.0f;
    static constexpr float MinimumSlowDuration = 0.1f;

    float SlowMultiplier() const { return slowMultiplier_; }
    // Kept within 0.05..1.
    void SetSlowMultiplier(float value);
    float SlowDuration() const { return slowDuration_; }
    // At least 0.1 s.
    void SetSlowDuration(float value);

protected:
    void OnDamageTargetHit(Enemy::Core::IDamageable& damageable) override;

private:
    float slowMultiplier_ = 0.55f;
    float slowDuration_ = 3.0f;
};

} // namespace Runtime::Plants::Attack
