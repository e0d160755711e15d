#pragma once
#include "Infrastructure/Services/PlayerSaves/WaveEntryProgressSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct WaveDirectorSaveData {
    // True when the captured phase was not None.
    bool HasState = false;
    int CurrentWaveIndex = -1;
    // Stable id of the current schedule row.
    NullableString ScheduledWaveId;
    // A WaveLoopPhase value: 0, 10, 20, 30, 40 or 50.
    int Phase = 0;
    float CountdownRemainingTime = 0;
    float WaveElapsedTime = 0;
    double RecoveryNotBeforeAbsoluteHour = 0;
    int CalendarDayOffset = 0;
    NullableList<WaveEntryProgressSaveData> EntryProgress{std::in_place};

    bool operator==(const WaveDirectorSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
