/*
 * Saved Completed and Misses counters for a material id and a reward id, both starting at zero and
 * compared by value.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct BioRootProgressiveRewardSaveData {
    NullableString MaterialItemId;
    NullableString RewardItemId;
    int Completed = 0;
    int Misses = 0;

    bool operator==(const BioRootProgressiveRewardSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
