/*
 * Answers questions about a zombie and its head by forwarding them to the enemy classes, so
 * callers need only the forward declarations in the header.
 */
#include "Runtime/Plants/Attack/ZombieHits.h"

#include "Runtime/Enemy/Core/IDamageable.h"
#include "Runtime/Enemy/Simple/EnemyHeadTarget.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace Runtime::Plants::Attack {

using Enemy::Simple::EnemyHeadTarget;
using Enemy::Simple::SimpleEnemy;

bool ZombieHits::RequiresLobbedProjectiles(const Enemy::Core::IDamageable& target) {
    // The cast gives null for any other damageable, which then counts as open to direct shots.
    const auto* zombie = dynamic_cast<const SimpleEnemy*>(&target);
    return zombie != nullptr && zombie->RequiresLobbedProjectiles;
}

void ZombieHits::ApplySlow(Enemy::Core::IDamageable& target, float multiplier, float duration) {
    if (auto* zombie = dynamic_cast<SimpleEnemy*>(&target)) zombie->ApplySlow(multiplier, duration);
}

// No head gives an empty token, which reads as expired from the start.
std::weak_ptr<void> ZombieHits::HeadToken(const EnemyHeadTarget* head) {
    return head ? head->AliveToken() : std::weak_ptr<void>();
}

// Takes a reference, so the token has to be checked before this is called.
bool ZombieHits::HeadIsAlive(const EnemyHeadTarget& head) { return head.IsAlive(); }

glm::vec3 ZombieHits::HeadCenter(const EnemyHeadTarget& head) { return head.Center(); }

float ZombieHits::HeadRadius(const EnemyHeadTarget& head) { return head.Radius(); }

Enemy::Core::IDamageable* ZombieHits::HeadOwner(EnemyHeadTarget& head) { return head.Enemy(); }

} // namespace Runtime::Plants::Attack
