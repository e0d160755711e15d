#pragma once

#include <memory>

#include <glm/vec3.hpp>

namespace Runtime::Enemy::Core { class IDamageable; }
namespace Runtime::Enemy::Simple { class EnemyHeadTarget; }

namespace Runtime::Plants::Attack {

// What the pea shooter and its peas ask of a zombie they may hit. Anything damageable that
// is no zombie answers as an ordinary target.
struct ZombieHits {
    // A zombie only lobbed shells can hit; peas pass through it.
    static bool RequiresLobbedProjectiles(const Enemy::Core::IDamageable& target);
    // Slows a zombie; nothing for anything else.
    static void ApplySlow(Enemy::Core::IDamageable& target, float multiplier, float duration);

    // A zombie's head as a shell aims at it: watched so a freed head reads as gone.
    static std::weak_ptr<void> HeadToken(const Enemy::Simple::EnemyHeadTarget* head);
    static bool HeadIsAlive(const Enemy::Simple::EnemyHeadTarget& head);
    static glm::vec3 HeadCenter(const Enemy::Simple::EnemyHeadTarget& head);
    static float HeadRadius(const Enemy::Simple::EnemyHeadTarget& head);
    // The zombie the head belongs to, as the direct hit of a shell.
    static Enemy::Core::IDamageable* HeadOwner(Enemy::Simple::EnemyHeadTarget& head);
};

} // namespace Runtime::Plants::Attack
