#pragma once
#include <string>

namespace Engine { class Template; }

namespace Runtime::Enemy::Drops {

// One option of the random drop; the chance is kept within 0..1 when used.
struct EnemyDeathDropOption {
    const Engine::Template* Template = nullptr;
    float Chance = 1.0f;
};

// A progressive drop: rolled with pity on every death.
struct ProgressiveEnemyDropOption {
    const Engine::Template* Template = nullptr;
    std::string RewardItemId;
    float BaseChance = 0.2f;
    float ChancePerMiss = 0.07f;
};

} // namespace Runtime::Enemy::Drops
