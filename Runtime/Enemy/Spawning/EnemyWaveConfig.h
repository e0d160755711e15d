#pragma once
#include <optional>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Enemy/Spawning/EnemyWaveEntry.h"

namespace Runtime::Enemy::Spawning {

class ScheduledWave;

// One wave: its spawn entries. An entry may be missing (null in the asset). The asset's
// name is the wave's name in logs. Entries are validated when the asset loads.
class EnemyWaveConfig : public Engine::ConfigAsset {
public:
    std::vector<std::optional<EnemyWaveEntry>> Entries;

    // Sum of counts of the entries that exist, negative counts as 0.
    int TotalEnemies() const;
    // Largest spawnTime + spawnInterval * (count - 1): the wave's length in seconds.
    float Duration() const;
    float GetDuration() const { return Duration(); }
    int TotalEnemiesView() const { return TotalEnemies(); }
    float DurationView() const { return Duration(); }
    int EntryCount() const { return static_cast<int>(Entries.size()); }
    const EnemyWaveEntry* GetEntry(int index) const;

    void AddSpawnEvent();
    void DuplicateLast();
    void SortByTime();
    void MarkDirty();
    // Calendar rows only: validates every entry and clamps it to the row.
    void ValidateSchedule(const ScheduledWave& schedule);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    void ValidateEntries();
};

} // namespace Runtime::Enemy::Spawning
