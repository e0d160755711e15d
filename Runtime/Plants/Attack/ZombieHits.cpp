#include "Runtime/Plants/Attack/ZombieHits.h"

#include "Runtime/Enemy/Core/IDamageable.h"

namespace Runtime::Plants::Attack {

// Until the zombie actor joins the field every damageable is an ordinary target.
bool ZombieHits::RequiresLobbedProjectiles(const Enemy::Core::IDamageable&) { return false; }

void ZombieHits::ApplySlow(Enemy::Core::IDamageable&, float, float) {}

} // namespace Runtime::Plants::Attack
