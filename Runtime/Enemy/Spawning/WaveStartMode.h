#pragma once

namespace Runtime::Enemy::Spawning {

// How a schedule row starts; the values are saved and authored as numbers.
enum class WaveStartMode {
    Automatic = 0,
    Manual = 10,
    CalendarScheduled = 20,
    ManualCalendarScheduled = 30,
};

inline bool UsesCalendar(WaveStartMode mode) {
    return mode == WaveStartMode::CalendarScheduled || mode == WaveStartMode::ManualCalendarScheduled;
}

inline bool RequiresManualStart(WaveStartMode mode) {
    return mode == WaveStartMode::Manual || mode == WaveStartMode::ManualCalendarScheduled;
}

} // namespace Runtime::Enemy::Spawning
