/*
 * Saved count of misses for an enemy type id and a reward id, starting at zero.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct EnemyDropPitySaveData {
    NullableString EnemyTypeId;
    NullableString RewardItemId;
    int Misses = 0;

    bool operator==(const EnemyDropPitySaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
