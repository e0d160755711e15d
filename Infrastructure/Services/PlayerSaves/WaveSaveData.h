/*
 * Holds a wave snapshot: counters, progress flags, a countdown and the enemies. The wave index
 * starts at -1 because 0 is a usable index, and the enemy list starts present but empty, not null.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/EnemySaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct WaveSaveData {
    bool HasState = false;
    int CurrentWaveIndex = -1;
    int CurrentWaveSpawned = 0;
    int CurrentWaveDefeated = 0;
    // Equals the number of saved enemies.
    int CurrentWaveAlive = 0;
    bool IsWaveInProgress = false;
    bool IsCountdownInProgress = false;
    float CountdownRemainingTime = 0;
    // One per living zombie.
    NullableList<EnemySaveData> Enemies{std::in_place};

    bool operator==(const WaveSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
