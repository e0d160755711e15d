#pragma once
#include <memory>
#include <string>

#include "Runtime/Enemy/Spawning/WaveStartMode.h"

namespace Runtime::Enemy::Spawning {

class EnemyWaveConfig;

// One row of the wave schedule: the wave and how it starts.
class ScheduledWave {
public:
    static constexpr float MaxHour = 23.99f;

    std::string Id;
    std::shared_ptr<EnemyWaveConfig> Wave;
    WaveStartMode StartMode = WaveStartMode::Automatic;
    float CountdownDuration = 5.0f;
    int StartDay = 1;
    float StartHour = 8.0f;
    int EndDay = 1;
    float EndHour = 18.0f;

    bool HasWave() const { return Wave != nullptr; }
    bool UsesCalendar() const { return Spawning::UsesCalendar(StartMode); }
    bool RequiresManualStart() const { return Spawning::RequiresManualStart(StartMode); }

    // Id, else the wave asset's name, else "wave-DD-HH[.hh]".
    std::string StableId() const;
    // The formatted fallback id alone.
    std::string DefaultId() const;

    // Hours since the start of day 1: the day taken as at least 1, the hour modulo 24.
    static double ToAbsoluteHour(int day, float hour);
    double StartAbsoluteHour() const { return ToAbsoluteHour(StartDay, StartHour); }
    double EndAbsoluteHour() const { return ToAbsoluteHour(EndDay, EndHour); }
    float ScheduledDurationHours() const;
    static float NormalizeHour(float hour);

    void Validate();
};

} // namespace Runtime::Enemy::Spawning
