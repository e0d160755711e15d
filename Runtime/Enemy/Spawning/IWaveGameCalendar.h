#pragma once

namespace Runtime::Enemy::Spawning {

// The calendar as the wave director reads it for calendar-scheduled waves.
class IWaveGameCalendar {
public:
    virtual ~IWaveGameCalendar() = default;
    virtual int DayIndex() const = 0;
    virtual float Hour() const = 0;
    virtual float CycleDurationSeconds() const = 0;
    virtual float TimeScale() const = 0;
};

} // namespace Runtime::Enemy::Spawning
