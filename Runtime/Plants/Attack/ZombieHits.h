#pragma once

namespace Runtime::Enemy::Core { class IDamageable; }

namespace Runtime::Plants::Attack {

// What the pea shooter and its peas ask of a zombie they may hit. Anything damageable that
// is no zombie answers as an ordinary target.
struct ZombieHits {
    // A zombie only lobbed shells can hit; peas pass through it.
    static bool RequiresLobbedProjectiles(const Enemy::Core::IDamageable& target);
    // Slows a zombie; nothing for anything else.
    static void ApplySlow(Enemy::Core::IDamageable& target, float multiplier, float duration);
};

} // namespace Runtime::Plants::Attack
