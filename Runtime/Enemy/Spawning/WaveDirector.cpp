/*
 * Runs a schedule's waves in turn. QueueWave selects a row, StartCountdown or
 * StartScheduledWaiting leads to BeginWave, WaveRoutine spawns what is due each frame, and
 * FinishWave queues the next row or completes the run. One routine is current at a time, known by
 * its id, so transitions stop or forget the old one before launching another. A blocked gate holds
 * back a start, which startPending_ remembers until the gate opens. RestoreSave enters the same
 * paths at the saved phase.
 */
#include "Runtime/Enemy/Spawning/WaveDirector.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/PlayerSaves/WaveDirectorSaveData.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"
#include "Runtime/Enemy/Spawning/WaveScheduleConfig.h"

namespace Runtime::Enemy::Spawning {
namespace {

using Infrastructure::Services::PlayerSaves::WaveDirectorSaveData;
using Infrastructure::Services::PlayerSaves::WaveEntryProgressSaveData;

// Turns NaN and infinity into 0 as well as negatives, so a damaged saved number cannot spread into
// the timers.
float NonNegative(float value) { return std::isfinite(value) && value > 0.0f ? value : 0.0f; }
double NonNegative(double value) { return std::isfinite(value) && value > 0.0 ? value : 0.0; }

} // namespace

WaveDirector::WaveDirector() = default;
WaveDirector::~WaveDirector() = default;

void WaveDirector::Construct(EnemySpawner* enemySpawner, IWaveAvailabilityGate* availabilityGate,
                             Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                             IWaveGameCalendar* gameCalendar) {
    // The old subscription goes first, so a second call cannot leave the director listening to the
    // previous gate.
    gateSubscription_.Reset();
    // A null spawner keeps the one already assigned, while the other three services are replaced
    // even by null.
    if (enemySpawner) Spawner = enemySpawner;
    gate_ = availabilityGate;
    saveRequests_ = saveRequests;
    calendar_ = gameCalendar;
    if (gate_) gateSubscription_ = gate_->Changed().Add([this](bool blocked) { OnGateChanged(blocked); });
}

void WaveDirector::Start() {
    // The phase check keeps a state restored before this call from being overwritten by wave 0.
    if (Schedule && Schedule->StartAutomatically && phase_ == WaveLoopPhase::None) QueueWave(0);
}

void WaveDirector::OnDestroy() {
    gateSubscription_.Reset();
    gate_ = nullptr;
}

// ---- Reads ----

const ScheduledWave* WaveDirector::CurrentSchedule() const {
    return Schedule ? Schedule->GetEntry(currentWaveIndex_) : nullptr;
}

bool WaveDirector::UsesCalendarSchedule() const {
    const ScheduledWave* row = CurrentSchedule();
    return row && row->UsesCalendar();
}

float WaveDirector::CurrentCountdownDuration() const {
    const ScheduledWave* row = CurrentSchedule();
    if (!row) return 0.0f;
    // A calendar wait has no configured length, so the longest wait measured since the row was
    // queued stands in as the total.
    return row->UsesCalendar() ? scheduledCountdownDuration_ : row->CountdownDuration;
}

double WaveDirector::NowAbsoluteHour() const {
    if (!calendar_) return 0.0;
    // The day offset moves the calendar back for comparison with the rows: with an offset of 3,
    // calendar day 5 reads as day 2.
    return ScheduledWave::ToAbsoluteHour(calendar_->DayIndex(), calendar_->Hour()) - calendarDayOffset_ * 24.0;
}

double WaveDirector::EffectiveStart(const ScheduledWave& row) const {
    // After a second chance the recovery hour may lie later than the row's own start, and then it
    // decides.
    return std::max(row.StartAbsoluteHour(), recoveryNotBeforeAbsoluteHour_);
}

float WaveDirector::SecondsUntilStart(const ScheduledWave* row) const {
    if (!row || !calendar_) return 0.0f;
    const double hours = std::max(0.0, EffectiveStart(*row) - NowAbsoluteHour());
    // Six hours at 1200 seconds a day and time scale 2 give 6 / 24 * 1200 / 2 = 150 seconds. The
    // lower bound on the scale avoids dividing by zero.
    return static_cast<float>(hours / 24.0 * calendar_->CycleDurationSeconds() / std::max(calendar_->TimeScale(), 0.001f));
}

bool WaveDirector::HasWaveWindowEnded() const {
    const ScheduledWave* row = CurrentSchedule();
    return row && row->UsesCalendar() && NowAbsoluteHour() >= row->EndAbsoluteHour();
}

float WaveDirector::CurrentWaveTimeProgress() const {
    const ScheduledWave* row = CurrentSchedule();
    if (row && row->UsesCalendar()) {
        const double length = row->EndAbsoluteHour() - row->StartAbsoluteHour();
        if (length <= 0.0) return 1.0f;
        return static_cast<float>(std::clamp((NowAbsoluteHour() - row->StartAbsoluteHour()) / length, 0.0, 1.0));
    }
    const EnemyWaveConfig* wave = GetCurrentWave();
    if (!wave || !(wave->Duration() > 0.0f)) return 0.0f;
    return std::clamp(waveElapsedTime_ / wave->Duration(), 0.0f, 1.0f);
}

bool WaveDirector::CanCompleteForSecondChance() const {
    return phase_ == WaveLoopPhase::WaveInProgress && GetCurrentWave() != nullptr && Spawner != nullptr;
}

const EnemyWaveConfig* WaveDirector::GetWaveAt(int waveIndex) const {
    const ScheduledWave* row = Schedule ? Schedule->GetEntry(waveIndex) : nullptr;
    return row ? row->Wave.get() : nullptr;
}

int WaveDirector::ResolveSavedWaveIndex(const WaveDirectorSaveData* saveData, int fallbackIndex) const {
    if (!Schedule || !saveData) return fallbackIndex;
    const std::string id = saveData->ScheduledWaveId.value_or("");
    // Keep the saved index while its row still carries the id, so rows sharing an id in
    // older schedules never send a save back to the earlier row.
    if (const ScheduledWave* saved = Schedule->GetEntry(saveData->CurrentWaveIndex); saved && !id.empty() && saved->StableId() == id)
        return saveData->CurrentWaveIndex;
    const int found = Schedule->FindIndex(id);
    return found >= 0 ? found : fallbackIndex;
}

bool WaveDirector::GateBlocked() const { return gate_ && gate_->IsBlocked(); }

// ---- Plumbing ----

void WaveDirector::SetPhase(WaveLoopPhase phase) {
    if (phase == phase_) return;
    // While a save is restored, sounds and GameplayPhaseChanged stay silent, but PhaseChanged is
    // still raised so that its listeners can follow the restored state.
    if (!isRestoringSave_) {
        if (phase == WaveLoopPhase::CountdownToWave) Audio::GameAudio::Play("wave_warning", {0, 0, 0}, 1.0f);
        if (phase == WaveLoopPhase::WaveInProgress) Audio::GameAudio::Play("wave_start", {0, 0, 0}, 1.0f);
    }
    // Assigned before the events, so handlers that read the director see the new phase.
    phase_ = phase;
    PhaseChanged.Raise(phase_, currentWaveIndex_);
    if (!isRestoringSave_) GameplayPhaseChanged.Raise(phase_, currentWaveIndex_);
}

void WaveDirector::RequestSave() {
    if (!isRestoringSave_ && saveRequests_) saveRequests_->RequestImmediate();
}

// Clearing the live id along with the handle lets a routine that reached this call from its own
// body notice afterwards that it has been replaced.
void WaveDirector::StopRunningRoutine() {
    if (routine_) StopRoutine(routine_);
    routine_ = {};
    liveRoutine_ = 0;
    waveRoutineRunning_ = false;
}

void WaveDirector::Launch(Engine::Routine (WaveDirector::*make)(std::uint64_t)) {
    const std::uint64_t id = ++routineCounter_;
    // Set before the routine starts, because its first step already checks whether its id is
    // current.
    liveRoutine_ = id;
    Engine::RoutineHandle handle = StartRoutine((this->*make)(id));
    // A routine that finished within its first step leaves the handle of what it started next.
    if (liveRoutine_ == id) routine_ = handle;
}

// A routine calls this just before it moves to the next stage. With the handle cleared,
// StopRunningRoutine in that stage does not try to stop the routine that is still executing the
// call.
bool WaveDirector::Forget(std::uint64_t id) {
    if (liveRoutine_ != id) return false;
    liveRoutine_ = 0;
    routine_ = {};
    return true;
}

void WaveDirector::FreshEntryProgress() {
    const EnemyWaveConfig* wave = GetCurrentWave();
    // Missing entries get a slot as well, so an index means the same entry here, in Entries and in
    // the save.
    entrySpawnedCounts_.assign(wave ? wave->Entries.size() : 0, 0);
}

// ---- Queueing and starting ----

void WaveDirector::QueueWave(int waveIndex) {
    StopRunningRoutine();
    countdownRemainingTime_ = 0.0f;
    waveElapsedTime_ = 0.0f;
    currentWaveIndex_ = waveIndex;
    scheduledCountdownDuration_ = 0.0f;
    FreshEntryProgress();
    const ScheduledWave* row = CurrentSchedule();
    // A missing row or one without a wave ends the whole run; later rows are not tried.
    if (!row || !row->HasWave()) {
        SetPhase(WaveLoopPhase::Completed);
        RequestSave();
        return;
    }
    if (Spawner) Spawner->PrepareDirectedWave(row->Wave.get(), waveIndex);
    SetPhase(WaveLoopPhase::WaitingForStart);
    switch (row->StartMode) {
    case WaveStartMode::Automatic:
        // Set before the gate is asked, so a blocked start stays pending and OnGateChanged can
        // carry it out later.
        startPending_ = true;
        TryPendingStart(row->CountdownDuration);
        break;
    case WaveStartMode::CalendarScheduled:
        startPending_ = true;
        StartScheduledWaiting();
        break;
    default:
        RequestSave();
        break;
    }
}

void WaveDirector::TryPendingStart(float duration) {
    if (startPending_ && !GateBlocked()) StartCountdown(duration);
}

void WaveDirector::RequestStartCurrentWave() {
    // Queueing may already start an automatic row. The phase check below then returns, so the same
    // request does not start it twice.
    if (phase_ == WaveLoopPhase::None && Schedule) QueueWave(0);
    const ScheduledWave* row = CurrentSchedule();
    if (!row || !row->HasWave()) return;
    if (phase_ != WaveLoopPhase::None && phase_ != WaveLoopPhase::WaitingForStart) return;
    startPending_ = true;
    if (row->UsesCalendar()) StartScheduledWaiting();
    else TryPendingStart(row->CountdownDuration);
}

void WaveDirector::StartCountdown(float duration) {
    const float d = NonNegative(duration);
    const EnemyWaveConfig* wave = GetCurrentWave();
    if (GateBlocked()) {
        startPending_ = true;
        // The time is kept although nothing runs, so the countdown continues from here once the
        // gate opens.
        countdownRemainingTime_ = d;
        if (Spawner) Spawner->SuspendDirectedCountdown(wave, currentWaveIndex_);
        SetPhase(WaveLoopPhase::WaitingForStart);
        RequestSave();
        return;
    }
    StopRunningRoutine();
    startPending_ = false;
    countdownRemainingTime_ = d;
    // With no time to count, the wave begins at once and the countdown phase with its warning
    // sound is skipped.
    if (d == 0.0f) {
        BeginWave();
        return;
    }
    SetPhase(WaveLoopPhase::CountdownToWave);
    // Asked again because handlers of the phase change above may have blocked the gate in the
    // meantime.
    if (!GateBlocked()) {
        if (Spawner) Spawner->BeginDirectedCountdown(wave, currentWaveIndex_, countdownRemainingTime_);
        Launch(&WaveDirector::CountdownRoutine);
        RequestSave();
    } else {
        startPending_ = true;
        if (Spawner) Spawner->SuspendDirectedCountdown(wave, currentWaveIndex_);
        SetPhase(WaveLoopPhase::WaitingForStart);
        RequestSave();
    }
}

Engine::Routine WaveDirector::CountdownRoutine(std::uint64_t id) {
    while (IsCurrent(id)) {
        const float scale = Engine::Time::TimeScale();
        // Tested before the subtraction, so zero is first reported to the spawner and the wave
        // begins on a later frame. With 0.01 seconds left and a 0.016 second frame, this frame
        // shows 0 and the next running one starts the wave. A paused game holds the countdown,
        // even at zero.
        if (countdownRemainingTime_ <= 0.0f && scale > 0.0f) {
            countdownRemainingTime_ = 0.0f;
            Forget(id);
            BeginWave();
            co_return;
        }
        if (scale > 0.0f) {
            countdownRemainingTime_ = std::max(0.0f, countdownRemainingTime_ - std::max(0.0f, Engine::Time::DeltaTime()));
            if (Spawner) Spawner->UpdateDirectedCountdown(GetCurrentWave(), currentWaveIndex_, countdownRemainingTime_);
        }
        co_await Engine::NextFrame();
    }
}

void WaveDirector::StartScheduledWaiting() {
    const ScheduledWave* row = CurrentSchedule();
    if (!row || !row->UsesCalendar()) return;
    if (!calendar_) {
        Engine::Log::Error("WaveDirector cannot run a calendar-scheduled wave without IWaveGameCalendar.");
        SetPhase(WaveLoopPhase::WaitingForStart);
        return;
    }
    StopRunningRoutine();
    startPending_ = true;
    countdownRemainingTime_ = SecondsUntilStart(row);
    // Keeps the longest wait, so a resumed wait does not shrink the total: 150 seconds at first
    // and 90 after a gate block still leaves 150.
    scheduledCountdownDuration_ = std::max(scheduledCountdownDuration_, countdownRemainingTime_);
    const EnemyWaveConfig* wave = row->Wave.get();
    if (GateBlocked()) {
        if (Spawner) Spawner->SuspendDirectedCountdown(wave, currentWaveIndex_);
        SetPhase(WaveLoopPhase::WaitingForStart);
        RequestSave();
        return;
    }
    if (NowAbsoluteHour() >= EffectiveStart(*row)) {
        startPending_ = false;
        BeginWave();
        return;
    }
    SetPhase(WaveLoopPhase::CountdownToWave);
    if (Spawner) Spawner->BeginDirectedCountdown(wave, currentWaveIndex_, countdownRemainingTime_);
    Launch(&WaveDirector::CalendarWaitRoutine);
    RequestSave();
}

Engine::Routine WaveDirector::CalendarWaitRoutine(std::uint64_t id) {
    while (IsCurrent(id)) {
        const ScheduledWave* row = CurrentSchedule();
        if (row && NowAbsoluteHour() < EffectiveStart(*row)) {
            // Read from the calendar each frame instead of subtracting frame time, so a jump in
            // the calendar or a new speed takes effect at once.
            countdownRemainingTime_ = SecondsUntilStart(row);
            if (Spawner) Spawner->UpdateDirectedCountdown(row->Wave.get(), currentWaveIndex_, countdownRemainingTime_);
            co_await Engine::NextFrame();
            continue;
        }
        countdownRemainingTime_ = 0.0f;
        Forget(id);
        startPending_ = false;
        BeginWave();
        co_return;
    }
}

// ---- The wave ----

void WaveDirector::BeginWave() {
    // The recovery delay applies to one wait only; left in place, it could delay later rows too.
    recoveryNotBeforeAbsoluteHour_ = 0.0;
    StopRunningRoutine();
    const ScheduledWave* row = CurrentSchedule();
    const EnemyWaveConfig* wave = row ? row->Wave.get() : nullptr;
    // Without a wave or spawner nothing could be spawned, so the row is finished at once and the
    // schedule moves on.
    if (!wave || !Spawner) {
        FinishWave();
        return;
    }
    // Elapsed time is in hours since the window opened for calendar rows and in seconds for the
    // others. A calendar wave begun at 10:00 in a window from 08:00 starts at 2, so spawns due in
    // those two hours are made up immediately.
    waveElapsedTime_ = row->UsesCalendar() ? static_cast<float>(std::max(0.0, NowAbsoluteHour() - row->StartAbsoluteHour())) : 0.0f;
    FreshEntryProgress();
    Spawner->BeginDirectedWave(wave, currentWaveIndex_);
    // The phase changes before the launch because the routine may finish the wave in its first
    // step; setting it afterwards would overwrite the phase that followed.
    SetPhase(WaveLoopPhase::WaveInProgress);
    Launch(&WaveDirector::WaveRoutine);
    RequestSave();
}

Engine::Routine WaveDirector::WaveRoutine(std::uint64_t id) {
    waveRoutineRunning_ = true;
    const ScheduledWave* row = CurrentSchedule();
    const EnemyWaveConfig* wave = row ? row->Wave.get() : nullptr;
    if (!wave) {
        waveRoutineRunning_ = false;
        Forget(id);
        FinishWave();
        co_return;
    }
    const bool usesCalendar = row->UsesCalendar();
    while (IsCurrent(id)) {
        // While the game is paused nothing spawns, time is not added and the wave cannot end.
        if (!(Engine::Time::TimeScale() > 0.0f)) {
            co_await Engine::NextFrame();
            continue;
        }
        if (usesCalendar) waveElapsedTime_ = static_cast<float>(std::max(0.0, NowAbsoluteHour() - row->StartAbsoluteHour()));
        SpawnDueEntries(*wave, row, usesCalendar);
        // Calls made while spawning can lead back into the director and replace this wave, after
        // which the counts belong to another one.
        if (!IsCurrent(id)) co_return;
        bool allSpawned = true;
        for (std::size_t i = 0; i < wave->Entries.size(); ++i) {
            const auto& entry = wave->Entries[i];
            if (entry && i < entrySpawnedCounts_.size() && entrySpawnedCounts_[i] < entry->count) allSpawned = false;
            if (entry && i >= entrySpawnedCounts_.size() && entry->count > 0) allSpawned = false;
        }
        const bool noneAlive = Spawner == nullptr || Spawner->CurrentWaveAlive() < 1;
        // A calendar wave lasts until its window closes, even when its last enemy falls earlier.
        const bool windowClosed = !usesCalendar || NowAbsoluteHour() >= row->EndAbsoluteHour();
        if (allSpawned && noneAlive && windowClosed) {
            waveRoutineRunning_ = false;
            Forget(id);
            FinishWave();
            co_return;
        }
        // Added after spawning, so a new wave handles entries due at second 0 before any time has
        // passed.
        if (!usesCalendar) waveElapsedTime_ += Engine::Time::DeltaTime();
        co_await Engine::NextFrame();
    }
}

void WaveDirector::SpawnDueEntries(const EnemyWaveConfig& wave, const ScheduledWave* row, bool usesCalendar) {
    if (wave.Entries.empty()) return;
    const float duration = std::max(0.0f, wave.Duration());
    if (entrySpawnedCounts_.size() != wave.Entries.size()) entrySpawnedCounts_.resize(wave.Entries.size(), 0);
    bool changed = false;
    for (std::size_t i = 0; i < wave.Entries.size(); ++i) {
        const auto& entry = wave.Entries[i];
        if (!entry) continue;
        // Loops so that overdue spawns catch up in one pass. With spawnTime 2, interval 1 and
        // count 3 the spawns are due at 2, 3 and 4; at 3.5 elapsed seconds the first two appear
        // and the third waits.
        while (entrySpawnedCounts_[i] < entry->count) {
            const int k = entrySpawnedCounts_[i];
            const float due = usesCalendar ? entry->GetScheduledSpawnOffsetHours(row, duration, k)
                                           : entry->spawnTime + entry->spawnInterval * static_cast<float>(k);
            if (waveElapsedTime_ < due || Spawner == nullptr) break;
            if (Spawner->SpawnDirectedEntry(&wave, &*entry)) {
                entrySpawnedCounts_[i] = k + 1;
                changed = true;
                continue;
            }
            // A failed spawn that may work later leaves the count alone and is tried again next
            // frame. One that can never work is counted as fully spawned, because otherwise the
            // wave would wait for it forever.
            if (!Spawner->CanEverSpawn(&*entry)) {
                Engine::Log::Error("WaveDirector: wave '" + wave.AssetName() + "' entry " + std::to_string(i) + " (lane " +
                                   std::to_string(entry->laneIndex) + ") can never spawn; skipping it so the wave can complete.");
                entrySpawnedCounts_[i] = entry->count;
                changed = true;
            }
            break;
        }
    }
    if (changed) RequestSave();
}

void WaveDirector::FinishWave() {
    StopRunningRoutine();
    SetPhase(WaveLoopPhase::PostWaveCleanup);
    // Runs before the next row is queued, since QueueWave changes the index that names the
    // finished wave.
    if (Spawner) Spawner->CompleteDirectedWave(GetCurrentWave(), currentWaveIndex_);
    if (Schedule && currentWaveIndex_ + 1 < Schedule->Count()) {
        QueueWave(currentWaveIndex_ + 1);
        RequestSave();
        return;
    }
    SetPhase(WaveLoopPhase::Completed);
    if (Spawner) Spawner->NotifyAllDirectedWavesCompleted();
    RequestSave();
}

bool WaveDirector::CompleteForSecondChance() {
    if (!CanCompleteForSecondChance()) return false;
    StopRunningRoutine();
    Spawner->DefeatRemainingEnemies();
    // Converts 15 real seconds to calendar hours, the reverse of SecondsUntilStart: 15 * 24 = 360.
    // At 1200 seconds a day and scale 2 this is 0.6 hours. It must be set before FinishWave, which
    // queues the next row and measures its wait straight away.
    if (calendar_ && calendar_->CycleDurationSeconds() > 0.0f)
        recoveryNotBeforeAbsoluteHour_ =
            NowAbsoluteHour() + std::max(0.001f, calendar_->TimeScale()) * 360.0 / calendar_->CycleDurationSeconds();
    FinishWave();
    return true;
}

// Goes straight to spawning with no new countdown. For a calendar row BeginWave takes the elapsed
// time from the calendar again, so spawns already due come at once.
void WaveDirector::RestartCurrentWave() {
    if (!GetCurrentWave()) return;
    StopRunningRoutine();
    waveElapsedTime_ = 0.0f;
    FreshEntryProgress();
    BeginWave();
}

void WaveDirector::OnGateChanged(bool blocked) {
    if (!blocked) {
        // A gate released as the scene is torn down finds the director already inactive,
        // where no routine can start.
        if (!IsActiveAndEnabled()) return;
        const ScheduledWave* row = CurrentSchedule();
        // A calendar row measures its wait afresh, because the calendar may have moved on while
        // blocked. Other rows continue with the time that was left, or the full countdown if none
        // was.
        if (row && row->UsesCalendar() && startPending_) StartScheduledWaiting();
        else TryPendingStart(countdownRemainingTime_ > 0.0f ? countdownRemainingTime_ : (row ? row->CountdownDuration : 0.0f));
        return;
    }
    // Only a running countdown needs suspending: a wave in progress carries on, and a row still
    // waiting has no routine to stop.
    if (phase_ != WaveLoopPhase::CountdownToWave) return;
    StopRunningRoutine();
    startPending_ = true;
    if (Spawner) Spawner->SuspendDirectedCountdown(GetCurrentWave(), currentWaveIndex_);
    SetPhase(WaveLoopPhase::WaitingForStart);
    RequestSave();
}

// ---- Save ----

WaveDirectorSaveData WaveDirector::CaptureSave() const {
    WaveDirectorSaveData data;
    data.HasState = phase_ != WaveLoopPhase::None;
    data.CurrentWaveIndex = currentWaveIndex_;
    // The id is stored beside the index so that a restore can find the row again after the
    // schedule's order changes.
    if (const ScheduledWave* row = CurrentSchedule()) data.ScheduledWaveId = row->StableId();
    data.Phase = static_cast<int>(phase_);
    data.CountdownRemainingTime = countdownRemainingTime_;
    data.WaveElapsedTime = waveElapsedTime_;
    data.RecoveryNotBeforeAbsoluteHour = recoveryNotBeforeAbsoluteHour_;
    data.CalendarDayOffset = calendarDayOffset_;
    data.EntryProgress.emplace();
    for (std::size_t i = 0; i < entrySpawnedCounts_.size(); ++i)
        data.EntryProgress->emplace_back(WaveEntryProgressSaveData{static_cast<int>(i), entrySpawnedCounts_[i]});
    return data;
}

void WaveDirector::Reset() {
    recoveryNotBeforeAbsoluteHour_ = 0.0;
    calendarDayOffset_ = 0;
    StopRunningRoutine();
    countdownRemainingTime_ = 0.0f;
    waveElapsedTime_ = 0.0f;
    currentWaveIndex_ = -1;
    scheduledCountdownDuration_ = 0.0f;
    entrySpawnedCounts_.clear();
    startPending_ = false;
    // Comes last, so handlers of the phase change find the rest of the state already cleared.
    SetPhase(WaveLoopPhase::None);
}

void WaveDirector::RestoreSave(const WaveDirectorSaveData* saveData) {
    // Must be lowered on every way out, including an exception, or later saves and phase sounds
    // would stay suppressed.
    isRestoringSave_ = true;
    try {
        StopRunningRoutine();
        if (!saveData || !saveData->HasState) {
            Reset();
            if (Schedule && Schedule->StartAutomatically) QueueWave(0);
            isRestoringSave_ = false;
            return;
        }
        currentWaveIndex_ = ResolveSavedWaveIndex(saveData, saveData->CurrentWaveIndex);
        countdownRemainingTime_ = NonNegative(saveData->CountdownRemainingTime);
        waveElapsedTime_ = NonNegative(saveData->WaveElapsedTime);
        recoveryNotBeforeAbsoluteHour_ = NonNegative(saveData->RecoveryNotBeforeAbsoluteHour);
        calendarDayOffset_ = std::max(0, saveData->CalendarDayOffset);
        // Sizes the counts from the current wave first. Saved records outside that range are then
        // dropped, and entries without a record start at 0.
        FreshEntryProgress();
        if (saveData->EntryProgress)
            for (const auto& record : *saveData->EntryProgress)
                if (record && record->EntryIndex >= 0 && record->EntryIndex < static_cast<int>(entrySpawnedCounts_.size()))
                    entrySpawnedCounts_[static_cast<std::size_t>(record->EntryIndex)] = std::max(0, record->SpawnedCount);
        const ScheduledWave* row = CurrentSchedule();
        // A phase number outside the enum is treated as None and resets the director.
        switch (IsDefinedWaveLoopPhase(saveData->Phase) ? static_cast<WaveLoopPhase>(saveData->Phase) : WaveLoopPhase::None) {
        case WaveLoopPhase::WaitingForStart:
            SetPhase(WaveLoopPhase::WaitingForStart);
            // Rows that need a manual start come back waiting for a new request.
            startPending_ = row && (row->StartMode == WaveStartMode::Automatic || row->StartMode == WaveStartMode::CalendarScheduled);
            if (row && row->UsesCalendar() && startPending_) StartScheduledWaiting();
            else TryPendingStart(countdownRemainingTime_ > 0.0f ? countdownRemainingTime_ : (row ? row->CountdownDuration : 0.0f));
            break;
        case WaveLoopPhase::CountdownToWave:
            if (row && row->UsesCalendar()) StartScheduledWaiting();
            else StartCountdown(countdownRemainingTime_);
            break;
        case WaveLoopPhase::WaveInProgress: ResumeWave(); break;
        // The saved wave was already over, so finishing it again moves on to the next row.
        case WaveLoopPhase::PostWaveCleanup: FinishWave(); break;
        case WaveLoopPhase::Completed: ResumeExtendedSchedule(); break;
        case WaveLoopPhase::None: Reset(); break;
        }
    } catch (...) {
        isRestoringSave_ = false;
        throw;
    }
    isRestoringSave_ = false;
}

// Does not go through BeginWave, which would clear the restored spawn counts and spawn the whole
// wave again.
void WaveDirector::ResumeWave() {
    StopRunningRoutine();
    if (!GetCurrentWave()) {
        FinishWave();
        return;
    }
    SetPhase(WaveLoopPhase::WaveInProgress);
    Launch(&WaveDirector::WaveRoutine);
    RequestSave();
}

// A completed run continues if the schedule now has a usable row after the saved one; otherwise it
// stays completed.
void WaveDirector::ResumeExtendedSchedule() {
    const int next = currentWaveIndex_ + 1;
    const ScheduledWave* nextRow = Schedule ? Schedule->GetEntry(next) : nullptr;
    if (currentWaveIndex_ >= 0 && GetCurrentWave() && nextRow && nextRow->HasWave()) {
        if (nextRow->UsesCalendar() && calendar_) {
            const double a = NowAbsoluteHour() - nextRow->StartAbsoluteHour();
            // Shifts the calendar so the next row's start lies ahead by at most a day. If it
            // starts at hour 32 and now is 106, a is 74 and the offset grows by 4 days: now reads
            // as 10, 22 hours before the start.
            if (a >= 0.0) calendarDayOffset_ += static_cast<int>(std::floor(a / 24.0)) + 1;
        }
        // Cleared because it was measured on the calendar before the shift.
        recoveryNotBeforeAbsoluteHour_ = 0.0;
        QueueWave(next);
        return;
    }
    SetPhase(WaveLoopPhase::Completed);
}

} // namespace Runtime::Enemy::Spawning
