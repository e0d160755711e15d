/*
 * Rolls a drop whose chance grows with the misses recorded for one pair of enemy and reward ids.
 * Roll finds the pair's record, asks Chance for the current odds, then removes the record on a win
 * or raises its count on a miss.
 */
#include "Runtime/Enemy/Drops/EnemyDropPity.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Runtime::Enemy::Drops {
namespace {

bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

float FiniteOrZero(float value) { return std::isfinite(value) ? value : 0.0f; }

} // namespace

// A base of 0.2 with 0.07 per miss gives 0.2 + 3 * 0.07 = 0.41 after three misses. A negative step
// counts as 0, so misses never lower the chance.
float EnemyDropPity::Chance(float baseChance, float perMiss, int misses) {
    const float chance = FiniteOrZero(baseChance) + std::max(0.0f, FiniteOrZero(perMiss)) * static_cast<float>(std::max(0, misses));
    return std::clamp(chance, 0.0f, 1.0f);
}

bool EnemyDropPity::Roll(Infrastructure::Services::PlayerSaves::PlayerSaveData* save, const std::string& enemyId,
                         const std::string& rewardId, float baseChance, float perMiss,
                         const std::function<float()>& random) {
    using Infrastructure::Services::PlayerSaves::EnemyDropPitySaveData;
    if (save == nullptr) throw Engine::ArgumentNullError("save");
    if (IsBlank(enemyId) || IsBlank(rewardId))
        throw Engine::ArgumentError("Stable enemy and reward IDs are required for progressive drops.");
    auto& list = save->EnemyDropPity;
    if (!list) list.emplace();
    auto record = std::find_if(list->begin(), list->end(), [&](const auto& r) {
        return r && r->EnemyTypeId == enemyId && r->RewardItemId == rewardId;
    });
    const int misses = record != list->end() ? std::max(0, (*record)->Misses) : 0;
    const float chance = Chance(baseChance, perMiss, misses);
    // A chance of 1 wins without drawing a number, and a chance of 0 misses without drawing. An
    // empty random function also counts as a miss.
    if (chance >= 1.0f || (chance > 0.0f && random && random() < chance)) {
        // Without its record the pair starts again from the base chance.
        if (record != list->end()) list->erase(record);
        return true;
    }
    if (record == list->end()) {
        EnemyDropPitySaveData added;
        added.EnemyTypeId = enemyId;
        added.RewardItemId = rewardId;
        list->emplace_back(added);
        // Appending may invalidate iterators, so record is taken anew before its count is written.
        record = std::prev(list->end());
    }
    (*record)->Misses = std::min(misses, MaxMisses) + 1;
    return false;
}

} // namespace Runtime::Enemy::Drops
