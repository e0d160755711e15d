#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Engine/Resources/ConfigAsset.h"
#include "Runtime/Enemy/Spawning/ScheduledWave.h"

namespace Runtime::Enemy::Spawning {

// The rows of a run's waves in play order; the row index is the wave index. Loading
// validates every row (clamps, blank ids filled, each calendar row's wave clamped to it),
// warns about overlapping calendar windows and refuses ids that collide.
class WaveScheduleConfig : public Engine::ConfigAsset {
public:
    bool StartAutomatically = false;
    std::vector<std::optional<ScheduledWave>> ScheduledWaves;

    int Count() const { return static_cast<int>(ScheduledWaves.size()); }
    const ScheduledWave* GetEntry(int index) const;
    // -1 for a blank id or no match; else the first row whose StableId equals it.
    int FindIndex(const std::string& id) const;

    // Validates every row in order and warns about calendar windows that overlap.
    void Validate();
    // Fails (ConfigAssetError naming the asset and both rows) when two rows share a StableId.
    void CheckUniqueIds() const;

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Runtime::Enemy::Spawning
