#include "Runtime/Plants/Attack/ZombieHits.h"

#include "Runtime/Enemy/Core/IDamageable.h"

namespace Runtime::Plants::Attack {

// Until the zombie actor joins the field every damageable is an ordinary target.
bool ZombieHits::RequiresLobbedProjectiles(const Enemy::Core::IDamageable&) { return false; }

void ZombieHits::ApplySlow(Enemy::Core::IDamageable&, float, float) {}

} // namespace Runtime::Plants::Attack

namespace Runtime::Plants::Attack {

// No head exists before the zombie actor joins the field.
std::weak_ptr<void> ZombieHits::HeadToken(const Enemy::Simple::EnemyHeadTarget*) { return {}; }
bool ZombieHits::HeadIsAlive(const Enemy::Simple::EnemyHeadTarget&) { return false; }
glm::vec3 ZombieHits::HeadCenter(const Enemy::Simple::EnemyHeadTarget&) { return glm::vec3(0.0f); }
float ZombieHits::HeadRadius(const Enemy::Simple::EnemyHeadTarget&) { return 0.0f; }
Enemy::Core::IDamageable* ZombieHits::HeadOwner(Enemy::Simple::EnemyHeadTarget&) { return nullptr; }

} // namespace Runtime::Plants::Attack
