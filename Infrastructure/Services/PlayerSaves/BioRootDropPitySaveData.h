/*
 * Saved miss count tied to a material id and a reward id, starting at zero and compared field by
 * field.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct BioRootDropPitySaveData {
    NullableString MaterialItemId;
    NullableString RewardItemId;
    int Misses = 0;

    bool operator==(const BioRootDropPitySaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
