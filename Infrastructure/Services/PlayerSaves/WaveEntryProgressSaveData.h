/*
 * Pairs an entry index with a spawned count, both 0 by default and never null.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct WaveEntryProgressSaveData {
    int EntryIndex = 0;
    int SpawnedCount = 0;

    bool operator==(const WaveEntryProgressSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
