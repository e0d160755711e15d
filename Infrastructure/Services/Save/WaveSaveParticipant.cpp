/*
 * Keeps the saved wave record in line with the director record, which decides the wave index,
 * phase and countdown. Capturing takes both records and then synchronizes them. Restoring corrects
 * the saved index first, restores the spawner and then the director, and captures the director
 * again to see what it really accepted. That fresh record replaces the saved one, and a checkpoint
 * is requested if anything had to change.
 */
#include "Infrastructure/Services/Save/WaveSaveParticipant.h"

#include <cmath>
#include <optional>

#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"

namespace Infrastructure::Services::Save {

using Runtime::Enemy::Spawning::WaveLoopPhase;

namespace {
constexpr float TimeTolerance = 0.001f;

// The negated comparison makes NaN count as different; 5.0 and 5.0005 count as equal.
bool Differ(float a, float b) { return !(std::fabs(a - b) <= TimeTolerance); }
} // namespace

bool WaveSaveParticipant::SynchronizeWaveWithDirector(const PlayerSaves::WaveDirectorSaveData* director,
                                                      PlayerSaves::WaveSaveData& wave) {
    bool hasState = false;
    // These defaults describe having no wave, and they stand when the director record is null, has
    // no state or has a negative index.
    int index = -1;
    bool countdown = false;
    bool running = false;
    float countdownTime = 0;
    if (director != nullptr && director->HasState && director->CurrentWaveIndex >= 0) {
        hasState = true;
        index = director->CurrentWaveIndex;
        // In any other phase both flags stay false and the countdown is 0.
        if (director->Phase == static_cast<int>(WaveLoopPhase::CountdownToWave)) {
            countdown = true;
            countdownTime = director->CountdownRemainingTime;
        } else if (director->Phase == static_cast<int>(WaveLoopPhase::WaveInProgress)) {
            running = true;
        }
    }
    // Compared before the assignments below, which would otherwise hide every difference.
    bool changed = wave.HasState != hasState || wave.CurrentWaveIndex != index || wave.IsCountdownInProgress != countdown ||
                   wave.IsWaveInProgress != running || Differ(wave.CountdownRemainingTime, countdownTime);
    wave.HasState = hasState;
    wave.CurrentWaveIndex = index;
    wave.IsCountdownInProgress = countdown;
    wave.IsWaveInProgress = running;
    wave.CountdownRemainingTime = countdownTime;
    // Without a wave, leftover counts and enemies have no meaning and are cleared.
    if (!hasState) {
        // Only a list with entries counts as a change; a missing list is replaced by an empty one
        // silently.
        const bool hadEnemies = wave.Enemies && !wave.Enemies->empty();
        changed = changed || wave.CurrentWaveSpawned != 0 || wave.CurrentWaveDefeated != 0 || wave.CurrentWaveAlive != 0 ||
                  hadEnemies;
        wave.CurrentWaveSpawned = 0;
        wave.CurrentWaveDefeated = 0;
        wave.CurrentWaveAlive = 0;
        if (wave.Enemies) wave.Enemies->clear();
        else wave.Enemies.emplace();
    }
    return changed;
}

bool WaveSaveParticipant::DirectorStateChanged(const PlayerSaves::WaveDirectorSaveData* saved,
                                               const PlayerSaves::WaveDirectorSaveData* restored) {
    // Two missing records are equal; one missing record is a difference.
    if (saved == nullptr || restored == nullptr) return (saved == nullptr) != (restored == nullptr);
    return saved->HasState != restored->HasState || saved->CurrentWaveIndex != restored->CurrentWaveIndex ||
           saved->ScheduledWaveId != restored->ScheduledWaveId || saved->Phase != restored->Phase ||
           saved->CalendarDayOffset != restored->CalendarDayOffset ||
           Differ(saved->CountdownRemainingTime, restored->CountdownRemainingTime) ||
           Differ(saved->WaveElapsedTime, restored->WaveElapsedTime);
}

void WaveSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    saveData.WaveDirector = director_->CaptureSave();
    saveData.Wave = spawner_->CaptureSave();
    SynchronizeWaveWithDirector(&*saveData.WaveDirector, *saveData.Wave);
}

void WaveSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (!IsReady()) return;
    PlayerSaves::WaveDirectorSaveData* saved = saveData.WaveDirector ? &*saveData.WaveDirector : nullptr;
    if (!saveData.Wave) saveData.Wave.emplace();
    PlayerSaves::WaveSaveData& wave = *saveData.Wave;

    bool corrected = false;
    bool restart = false;
    int index = wave.CurrentWaveIndex;
    if (saved != nullptr && saved->HasState) {
        // The resolved index is written back into the saved record, so the later comparison no
        // longer sees this correction; the corrected flag carries it instead.
        index = director_->ResolveSavedWaveIndex(saved, saved->CurrentWaveIndex);
        saved->CurrentWaveIndex = index;
    }
    // If the wave record says 4 but the director resolves to 2, the counts and enemies belong to
    // another wave and are dropped.
    if (index != wave.CurrentWaveIndex) {
        const bool countdown = saved != nullptr && saved->Phase == static_cast<int>(WaveLoopPhase::CountdownToWave);
        wave.CurrentWaveIndex = index;
        wave.CurrentWaveSpawned = 0;
        wave.CurrentWaveDefeated = 0;
        wave.CurrentWaveAlive = 0;
        wave.IsWaveInProgress = false;
        wave.HasState = index >= 0;
        wave.IsCountdownInProgress = countdown;
        wave.CountdownRemainingTime = countdown ? saved->CountdownRemainingTime : 0;
        wave.Enemies.emplace();
        corrected = true;
        // A wave that was in progress has lost its enemies here, so it is started over; a
        // countdown just continues.
        restart = saved != nullptr && saved->Phase == static_cast<int>(WaveLoopPhase::WaveInProgress);
    }

    spawner_->RestoreSave(&wave, director_->GetWaveAt(index));
    director_->RestoreSave(saved);
    // Comes after the director's restore so that it acts on the restored wave.
    if (restart) director_->RestartCurrentWave();

    PlayerSaves::WaveDirectorSaveData fresh = director_->CaptureSave();
    // The director settled on another index than the one given to the spawner, so the wave record
    // is taken again from the spawner.
    if (fresh.CurrentWaveIndex != wave.CurrentWaveIndex) {
        saveData.Wave = spawner_->CaptureSave();
        corrected = true;
    }
    // Must run before fresh is moved into saveData, because saved points at the record that the
    // move overwrites.
    const bool directorChanged = DirectorStateChanged(saved, &fresh);
    // Called on its own line, since inside the condition below an earlier true would skip the
    // synchronizing.
    const bool waveChanged = SynchronizeWaveWithDirector(&fresh, *saveData.Wave);
    saveData.WaveDirector = std::move(fresh);
    if ((corrected || directorChanged || waveChanged) && saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
}

} // namespace Infrastructure::Services::Save
