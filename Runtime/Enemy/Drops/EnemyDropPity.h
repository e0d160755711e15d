#pragma once
#include <functional>
#include <string>

namespace Infrastructure::Services::PlayerSaves { struct PlayerSaveData; }

namespace Runtime::Enemy::Drops {

// Progressive drops: every miss raises the chance for that zombie type and reward until
// the reward drops. The counters live in the save tree.
class EnemyDropPity {
public:
    static constexpr int MaxMisses = 1000000;

    static float Chance(float baseChance, float perMiss, int misses);
    // Argument-null for no save; argument error for a blank enemy or reward id.
    static bool Roll(Infrastructure::Services::PlayerSaves::PlayerSaveData* save, const std::string& enemyId,
                     const std::string& rewardId, float baseChance, float perMiss,
                     const std::function<float()>& random);
};

} // namespace Runtime::Enemy::Drops
