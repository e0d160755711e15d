/*
 * Keeps the current day and follows the game clock, which drives it through two events. On
 * Advanced it moves the day and hour, notes a reached morning and announces new days; on
 * AdvanceCompleted it raises that morning. TrySkipHours feeds the clock in segments, and the same
 * handlers run for each one, with Changed and the save request held back until EndSkip. The hour
 * itself lives in the time-of-day controller, so Hour reads it from there.
 */
#include "Runtime/Environment/GameCalendar.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace Runtime::Environment {

GameCalendar::GameCalendar() = default;
// The clock may already be gone when the scene's objects are freed; OnDestroy unsubscribed.
GameCalendar::~GameCalendar() = default;

// Written as a test for above 0 so that NaN also ends up as 0.
void GameCalendar::SetTimeScale(float timeScale) { timeScale_ = timeScale > 0.0f ? timeScale : 0.0f; }


void GameCalendar::Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests, IGameClock* clock) {
    if (clock == nullptr) throw Engine::ArgumentNullError("clock");
    // Drops earlier subscriptions, so a second Construct does not handle each advance twice. It
    // also clears clock_, so it must run before the assignment below.
    Unsubscribe();
    saveRequests_ = saveRequests;
    clock_ = clock;
    advanced_ = clock_->Advanced().Add([this](const GameTimeAdvance& a) { OnAdvanced(a); });
    advanceCompleted_ = clock_->AdvanceCompleted().Add([this](const GameTimeAdvance& a) { OnAdvanceCompleted(a); });
}

void GameCalendar::Awake() {
    if (TimeOfDay == nullptr) throw Engine::InvalidOperationError("GameCalendar requires TimeOfDayController.");
    dayIndex_ = std::max(1, InitialDay);
    lastSaveDirtyHour_ = TimeOfDay->CurrentHour();
}

void GameCalendar::OnDestroy() { Unsubscribe(); }

void GameCalendar::Unsubscribe() {
    advanced_.Reset();
    advanceCompleted_.Reset();
    clock_ = nullptr;
}

float GameCalendar::Hour() const { return TimeOfDay ? TimeOfDay->CurrentHour() : 0.0f; }

float GameCalendar::CycleDurationSeconds() const {
    if (!TimeOfDay || !TimeOfDay->Config) return 0.0f;
    return TimeOfDay->Config->CycleDurationSeconds;
}

Engine::Lease GameCalendar::AcquirePause(const void* owner) {
    if (!clock_) throw Engine::InvalidOperationError("GameCalendar has no game clock.");
    return clock_->AcquirePause(owner);
}

void GameCalendar::Restore(int dayIndex, float hour) {
    dayIndex_ = std::max(1, dayIndex);
    if (TimeOfDay) TimeOfDay->SetHour(hour, true);
    // Moves the baseline along, so the jump to the restored hour does not count as elapsed time
    // and trigger a save.
    lastSaveDirtyHour_ = Hour();
    Changed.Raise();
    Restored.Raise();
}

void GameCalendar::OnAdvanced(const GameTimeAdvance& advance) {
    // Without its controller the calendar has no hour to move; it must not throw inside
    // the clock's advance, which would stop every later listener.
    if (!TimeOfDay) return;
    const float previousHour = TimeOfDay->CurrentHour();
    const int previousDay = dayIndex_;
    // May reach 24 or more. On day 3 at 23.5, an advance of 1 gives 24.5: one whole day, so day 4,
    // and SetHour receives 24.5 as it is.
    const float newHour = previousHour + advance.GameHours;
    // The day stops at the largest int: a saved day near it must not wrap around and
    // raise billions of new days, nor a huge advance overflow the cast.
    const double wholeDays = std::floor(static_cast<double>(newHour) / 24.0);
    const double lastDay = static_cast<double>(std::numeric_limits<int>::max());
    const double reached = std::clamp(static_cast<double>(previousDay) + wholeDays, 1.0, lastDay);
    dayIndex_ = static_cast<int>(reached);
    const int daysPassed = dayIndex_ - previousDay;
    TimeOfDay->SetHour(newHour, false);
    if (skipping_) skipChanged_ = true;
    // Only this advance's morning counts; one left by an advance that threw is dropped.
    pendingMorningDay_ = -1;
    // Reads the new day and hour, so both must already be set.
    TestMorning(previousDay, previousHour, advance.GameHours);
    // The counter is wider than int so that it can step past the largest day and end the loop.
    for (long long day = static_cast<long long>(previousDay) + 1; day <= dayIndex_; ++day) {
        DayStarted.Raise(static_cast<int>(day));
    }

    if (skipping_) return;
    Changed.Raise();
    // A new day asks for a checkpoint. Within a day, a plain save is requested once the hour has
    // moved by a quarter: after one at 10.0, the next comes at 10.25.
    if (daysPassed >= 1) {
        RequestCheckpoint();
        lastSaveDirtyHour_ = Hour();
    } else if (std::fabs(Hour() - lastSaveDirtyHour_) >= 0.25f) {
        lastSaveDirtyHour_ = Hour();
        RequestSave();
    }
}

// Marks a morning when this advance crosses 05:00 of the current day and lands close to it. From
// day 2 at 4.5 the start is 28.5 and the target 29. An advance of 0.55 lands at 5.05 and marks day
// 2; an advance of 1 lands at 5.5, beyond the tolerance, and marks nothing.
void GameCalendar::TestMorning(int previousDay, float previousHour, float advancedHours) {
    const double before = (previousDay - 1) * 24.0 + previousHour;
    const double target = (dayIndex_ - 1) * 24.0 + MorningCheckpointHour;
    if (before + TimeEpsilon >= target) return;
    if (before + advancedHours + TimeEpsilon < target) return;
    if (std::fabs(Hour() - MorningCheckpointHour) > MorningReachedTolerance) return;
    pendingMorningDay_ = dayIndex_;
}

void GameCalendar::OnAdvanceCompleted(const GameTimeAdvance&) {
    if (pendingMorningDay_ < 1) return;
    const int day = pendingMorningDay_;
    // Cleared before raising, so a listener that moves time again can leave a new morning without
    // it being wiped afterwards.
    pendingMorningDay_ = -1;
    MorningReached.Raise(day);
}

// At 22:00 this gives 2 + 5 = 7 hours. At 05:00 itself, or within the epsilon before it, it gives
// the next day's morning, about 24 hours away, so a skip never gets a segment near zero from here.
float GameCalendar::HoursUntilNextMorning() const {
    const float hour = Hour();
    return hour < MorningCheckpointHour - TimeEpsilon ? MorningCheckpointHour - hour
                                                      : 24.0f - hour + MorningCheckpointHour;
}

bool GameCalendar::TrySkipHours(float hours) {
    if (!std::isfinite(hours) || hours < 0.0f) {
        throw Engine::ArgumentOutOfRangeError("hours must be a finite number of at least 0.");
    }
    if (!clock_) throw Engine::InvalidOperationError("GameCalendar has no game clock.");
    // Tested before the zero case, so a paused clock answers false even for 0 hours.
    if (clock_->IsPaused()) return false;
    if (hours == 0.0f) return true;

    skipping_ = true;
    skipChanged_ = false;
    bool skipped = true;
    try {
        float remaining = hours;
        while (remaining > TimeEpsilon) {
            // Skipping 10 hours from 22:00 runs 7 to reach 05:00, then 3 more. The handlers move
            // the hour within each clock call, so the distance is measured afresh every round.
            const float segment = std::min(remaining, HoursUntilNextMorning());
            remaining -= segment;
            // A listener may have paused the clock during an earlier segment. The hours already
            // skipped stay skipped.
            if (!clock_->TrySkipHours(segment)) {
                skipped = false;
                break;
            }
        }
    } catch (...) {
        // Without this, skipping_ would stay set after an exception and later advances would raise
        // no Changed and request no save.
        EndSkip();
        throw;
    }
    EndSkip();
    return skipped;
}

void GameCalendar::EndSkip() {
    // However the skip ended, the held-back Changed and save request come once.
    skipping_ = false;
    // Nothing is announced when no segment got through.
    if (!skipChanged_) return;
    skipChanged_ = false;
    Changed.Raise();
    RequestCheckpoint();
    lastSaveDirtyHour_ = Hour();
}

void GameCalendar::RequestSave() const {
    if (saveRequests_) saveRequests_->RequestSave();
}

void GameCalendar::RequestCheckpoint() const {
    if (saveRequests_) saveRequests_->RequestCheckpoint();
}

} // namespace Runtime::Environment
