#include "Runtime/Plants/Attack/FrostPeaProjectile.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Plants/Attack/ZombieHits.h"

namespace Runtime::Plants::Attack {

void FrostPeaProjectile::SetSlowMultiplier(float value) {
    slowMultiplier_ = std::isnan(value) ? MaximumSlowMultiplier
                                        : std::clamp(value, MinimumSlowMultiplier, MaximumSlowMultiplier);
}

void FrostPeaProjectile::SetSlowDuration(float value) {
    slowDuration_ = std::isfinite(value) ? std::max(MinimumSlowDuration, value) : MinimumSlowDuration;
}

void FrostPeaProjectile::OnDamageTargetHit(Enemy::Core::IDamageable& damageable) {
    ZombieHits::ApplySlow(damageable, slowMultiplier_, slowDuration_);
}

} // namespace Runtime::Plants::Attack
