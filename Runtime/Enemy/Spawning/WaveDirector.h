/*
 * Declares a phase machine that plays a schedule's waves one at a time, with countdown, calendar
 * wait and fighting each written as an engine routine. Callers queue, start, restart or complete a
 * wave through the public methods. They follow progress through the events and through accessors
 * that read the fields directly. CaptureSave and RestoreSave carry that progress across a save.
 * Each routine is given a number, and IsCurrent compares it with the one in liveRoutine_.
 */
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"

namespace Infrastructure::Services::PlayerSaves { struct WaveDirectorSaveData; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }

namespace Runtime::Enemy::Spawning {

// Declared by name only, because this header uses them just through pointers, references and a
// shared_ptr. Code that looks inside one must include its own header.
class EnemySpawner;
class EnemyWaveConfig;
class IWaveAvailabilityGate;
class IWaveGameCalendar;
class ScheduledWave;
class WaveScheduleConfig;

// Runs the wave loop: walks the schedule's rows, waits for a start request, a countdown or
// a calendar window, lets the spawner spawn each entry when due, ends the wave when all
// has spawned and no zombie is left (and a calendar window has closed), then queues the next.
class WaveDirector : public Engine::Behaviour, public GameOver::ISecondChanceWaves {
public:
    // Set by the scene builder.
    std::shared_ptr<const WaveScheduleConfig> Schedule;
    EnemySpawner* Spawner = nullptr;

    Engine::Event<WaveLoopPhase, int> PhaseChanged;
    Engine::Event<WaveLoopPhase, int> GameplayPhaseChanged;

    WaveDirector();
    ~WaveDirector() override;

    // The calendar may be missing (a schedule without calendar rows runs without one).
    void Construct(EnemySpawner* enemySpawner, IWaveAvailabilityGate* availabilityGate,
                   Infrastructure::Services::Save::ISaveRequestService* saveRequests, IWaveGameCalendar* gameCalendar);

    void Start() override;
    void OnDestroy() override;

    WaveLoopPhase Phase() const { return phase_; }
    int CurrentWaveIndex() const override { return currentWaveIndex_; }
    float CountdownRemainingTime() const { return countdownRemainingTime_; }
    float WaveElapsedTime() const { return waveElapsedTime_; }
    // Hands out the live vector, not a copy. A caller that keeps the reference sees later changes,
    // and its iterators do not survive a resize.
    const std::vector<int>& EntrySpawnedCounts() const { return entrySpawnedCounts_; }
    double RecoveryNotBeforeAbsoluteHour() const { return recoveryNotBeforeAbsoluteHour_; }
    int CalendarDayOffset() const { return calendarDayOffset_; }
    const ScheduledWave* CurrentSchedule() const;
    bool UsesCalendarSchedule() const;
    float CurrentCountdownDuration() const;
    float CurrentWaveTimeProgress() const;
    bool HasWaveWindowEnded() const;
    bool CanCompleteForSecondChance() const override;
    double NowAbsoluteHour() const;

    // Passes index 0, so the sequence begins at the schedule's first row whatever wave was current
    // before.
    void StartSequence() { QueueWave(0); }
    void QueueWave(int waveIndex);
    void RequestStartCurrentWave();
    void RestartCurrentWave();
    bool CompleteForSecondChance() override;

    const EnemyWaveConfig* GetWaveAt(int waveIndex) const;
    // Passes the index on unchecked, so GetWaveAt receives -1 as long as no wave has been set.
    const EnemyWaveConfig* GetCurrentWave() const { return GetWaveAt(currentWaveIndex_); }
    // The saved row by id; the saved index itself when its row still carries the id.
    int ResolveSavedWaveIndex(const Infrastructure::Services::PlayerSaves::WaveDirectorSaveData* saveData,
                              int fallbackIndex) const;

    // Returns a struct that is only forward declared here, so callers must include its full
    // definition.
    Infrastructure::Services::PlayerSaves::WaveDirectorSaveData CaptureSave() const;
    void RestoreSave(const Infrastructure::Services::PlayerSaves::WaveDirectorSaveData* saveData);

private:
    void SetPhase(WaveLoopPhase phase);
    void RequestSave();
    void StopRunningRoutine();
    void FreshEntryProgress();
    void TryPendingStart(float duration);
    void StartCountdown(float duration);
    void StartScheduledWaiting();
    void BeginWave();
    void FinishWave();
    void ResumeWave();
    void ResumeExtendedSchedule();
    void Reset();
    void SpawnDueEntries(const EnemyWaveConfig& wave, const ScheduledWave* row, bool usesCalendar);
    void OnGateChanged(bool blocked);
    double EffectiveStart(const ScheduledWave& row) const;
    float SecondsUntilStart(const ScheduledWave* row) const;
    bool GateBlocked() const;
    // Takes a pointer to a member routine. The three routines below share one signature so that
    // each of them fits here; a new one must accept the id too.
    void Launch(Engine::Routine (WaveDirector::*make)(std::uint64_t));
    bool Forget(std::uint64_t id);
    // With liveRoutine_ at 4, a routine that was given id 3 gets false. The field starts at 0, so
    // an id of 0 would match before anything has been launched.
    bool IsCurrent(std::uint64_t id) const { return liveRoutine_ == id; }

    Engine::Routine CountdownRoutine(std::uint64_t id);
    Engine::Routine CalendarWaitRoutine(std::uint64_t id);
    Engine::Routine WaveRoutine(std::uint64_t id);

    // These three are plain pointers that start null. The objects behind them must live for as
    // long as the director uses them.
    IWaveAvailabilityGate* gate_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* saveRequests_ = nullptr;
    IWaveGameCalendar* calendar_ = nullptr;
    Engine::Subscription gateSubscription_;

    WaveLoopPhase phase_ = WaveLoopPhase::None;
    // -1 is no valid row: the schedule's GetEntry returns null for it.
    int currentWaveIndex_ = -1;
    float countdownRemainingTime_ = 0.0f;
    float waveElapsedTime_ = 0.0f;
    std::vector<int> entrySpawnedCounts_;
    bool startPending_ = false;
    float scheduledCountdownDuration_ = 0.0f;
    // A double, since absolute hours keep growing: near 24000 hours a float moves in steps of
    // about 0.002, roughly seven seconds of game time.
    double recoveryNotBeforeAbsoluteHour_ = 0.0;
    int calendarDayOffset_ = 0;
    bool isRestoringSave_ = false;
    bool waveRoutineRunning_ = false;
    Engine::RoutineHandle routine_;
    std::uint64_t liveRoutine_ = 0;
    std::uint64_t routineCounter_ = 0;
};

} // namespace Runtime::Enemy::Spawning
