/*
 * Adds a slow to a pea's hit: the setters keep its strength and length in range, and the hit hook
 * passes both to the zombie.
 */
#include "Runtime/Plants/Attack/FrostPeaProjectile.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Plants::Attack {

void FrostPeaProjectile::SetSlowMultiplier(float value) {
    // std::clamp would let NaN through, so NaN becomes the top of the range.
    slowMultiplier_ = std::isnan(value) ? MaximumSlowMultiplier
                                        : std::clamp(value, MinimumSlowMultiplier, MaximumSlowMultiplier);
}

void FrostPeaProjectile::SetSlowDuration(float value) {
    // Infinity also falls back to the minimum.
    slowDuration_ = std::isfinite(value) ? std::max(MinimumSlowDuration, value) : MinimumSlowDuration;
}

void FrostPeaProjectile::OnDamageTargetHit(Enemy::Core::IDamageable& damageable) {
    // Only zombies slow; any other target just takes the hit.
    if (auto* zombie = dynamic_cast<Enemy::Simple::SimpleEnemy*>(&damageable)) {
        zombie->ApplySlow(slowMultiplier_, slowDuration_);
    }
}

} // namespace Runtime::Plants::Attack
