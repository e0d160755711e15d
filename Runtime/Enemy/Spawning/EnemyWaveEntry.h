#pragma once
#include <vector>

namespace Engine { class Template; }

namespace Runtime::Enemy::Spawning {

class ScheduledWave;

// One spawn entry of a wave: which zombie, on which lane, how many and when.
class EnemyWaveEntry {
public:
    const Engine::Template* enemyTemplateOverride = nullptr;
    // Seconds of wave time of the first spawn; in calendar rows without explicit time,
    // its share of the wave's duration places the entry in the window.
    float spawnTime = 0.0f;
    int laneIndex = 0;
    int count = 1;
    // Seconds between spawns; minutes with explicit game time.
    float spawnInterval = 0.0f;
    bool useExplicitGameTime = false;
    int scheduledDayOffset = 0;
    float scheduledHour = 8.0f;
    std::vector<float> scheduledSpawnOffsetsMinutes;

    const Engine::Template* EnemyTemplateOverride() const { return enemyTemplateOverride; }
    float SpawnTime() const { return spawnTime; }
    float TimelineStartTime() const { return spawnTime; }
    int LaneIndex() const { return laneIndex; }
    int Count() const { return count; }
    float SpawnInterval() const { return spawnInterval; }
    bool UseExplicitGameTime() const { return useExplicitGameTime; }
    int ScheduledDayOffset() const { return scheduledDayOffset; }
    float ScheduledHour() const { return scheduledHour; }

    const Engine::Template* GetEnemyTemplate(const Engine::Template* fallbackTemplate) const {
        return enemyTemplateOverride ? enemyTemplateOverride : fallbackTemplate;
    }

    // Hours after the row's window opens; legacyWaveDuration is the wave's Duration (s).
    float GetScheduledStartOffsetHours(const ScheduledWave* schedule, float legacyWaveDuration) const;
    float GetScheduledIntervalHours(const ScheduledWave* schedule, float legacyWaveDuration) const;
    float GetScheduledSpawnOffsetHours(const ScheduledWave* schedule, float legacyWaveDuration, int spawnIndex) const;

    void Validate();
    // Explicit game time only: keeps the entry's first spawn inside the row's window.
    void ClampToSchedule(const ScheduledWave& schedule);
    EnemyWaveEntry Clone() const { return *this; }
};

} // namespace Runtime::Enemy::Spawning
