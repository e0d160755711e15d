/*
 * Converts an entry's timing into hours after its row's calendar window opens, and repairs the
 * entry's values. A spawn's offset is the entry's start plus its index times the interval, clamped
 * to the window. Entries with explicit game time use their own day and hour; the others are scaled
 * from the wave's seconds to the window's length. Without a schedule the same methods return plain
 * seconds.
 */
#include "Runtime/Enemy/Spawning/EnemyWaveEntry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Enemy/Spawning/ScheduledWave.h"

namespace Runtime::Enemy::Spawning {
namespace {

constexpr float MinimumWaveDuration = 0.001f;

float ClampHours(double value, float window) {
    return static_cast<float>(std::clamp(value, 0.0, static_cast<double>(window)));
}

} // namespace

float EnemyWaveEntry::GetScheduledStartOffsetHours(const ScheduledWave* schedule, float legacyWaveDuration) const {
    if (schedule == nullptr) return std::max(0.0f, spawnTime);
    const float window = schedule->ScheduledDurationHours();
    if (useExplicitGameTime) {
        const double at = ScheduledWave::ToAbsoluteHour(schedule->StartDay + scheduledDayOffset, scheduledHour);
        return ClampHours(at - schedule->StartAbsoluteHour(), window);
    }
    // Written as a negated comparison so that a NaN duration also stops here, before the division.
    if (!(legacyWaveDuration > MinimumWaveDuration)) return 0.0f;
    // Second 30 of a 120 second wave in a 10 hour window gives 2.5 hours.
    return window * std::clamp(spawnTime / legacyWaveDuration, 0.0f, 1.0f);
}

float EnemyWaveEntry::GetScheduledIntervalHours(const ScheduledWave* schedule, float legacyWaveDuration) const {
    if (schedule == nullptr) return std::max(0.0f, spawnInterval);
    if (!(spawnInterval > 0.0f)) return 0.0f;
    if (useExplicitGameTime) return spawnInterval / 60.0f;
    if (!(legacyWaveDuration > MinimumWaveDuration)) return 0.0f;
    return spawnInterval / legacyWaveDuration * schedule->ScheduledDurationHours();
}

float EnemyWaveEntry::GetScheduledSpawnOffsetHours(const ScheduledWave* schedule, float legacyWaveDuration,
                                                   int spawnIndex) const {
    if (schedule == nullptr) return std::max(0.0f, spawnTime + spawnInterval * static_cast<float>(spawnIndex));
    const float window = schedule->ScheduledDurationHours();
    const float start = GetScheduledStartOffsetHours(schedule, legacyWaveDuration);
    // The offset list counts only when it has exactly one value for each spawn; otherwise the even
    // interval applies.
    if (useExplicitGameTime && count > 0 && static_cast<int>(scheduledSpawnOffsetsMinutes.size()) == count) {
        const int index = std::min(std::max(spawnIndex, 0), count - 1);
        return ClampHours(start + scheduledSpawnOffsetsMinutes[static_cast<std::size_t>(index)] / 60.0, window);
    }
    const float interval = GetScheduledIntervalHours(schedule, legacyWaveDuration);
    return ClampHours(start + static_cast<double>(interval) * std::max(0, spawnIndex), window);
}

void EnemyWaveEntry::Validate() {
    scheduledDayOffset = std::max(0, scheduledDayOffset);
    laneIndex = std::max(0, laneIndex);
    count = std::max(1, count);
    if (!std::isfinite(spawnTime) || spawnTime < 0.0f) spawnTime = 0.0f;
    if (!std::isfinite(spawnInterval) || spawnInterval < 0.0f) spawnInterval = 0.0f;
    scheduledHour = ScheduledWave::NormalizeHour(scheduledHour);
    float previous = 0.0f;
    for (float& minutes : scheduledSpawnOffsetsMinutes) {
        // Keeps the offsets from running backwards: 10, 5, 20 becomes 10, 10, 20.
        if (!std::isfinite(minutes) || minutes < previous) minutes = previous;
        previous = minutes;
    }
}

void EnemyWaveEntry::ClampToSchedule(const ScheduledWave& schedule) {
    if (!useExplicitGameTime) return;
    const double at = ScheduledWave::ToAbsoluteHour(schedule.StartDay + scheduledDayOffset, scheduledHour);
    const double t = std::max(schedule.StartAbsoluteHour(), std::min(schedule.EndAbsoluteHour(), at));
    const double day = std::floor(t / 24.0);
    // The floored day counts from 0 while StartDay counts from 1. With StartDay 2 and t = 50, day
    // is 2, the offset is 1 and the hour is 2.
    scheduledDayOffset = std::max(0, static_cast<int>(day) + 1 - schedule.StartDay);
    scheduledHour = std::clamp(static_cast<float>(t - day * 24.0), 0.0f, ScheduledWave::MaxHour);
}

} // namespace Runtime::Enemy::Spawning
