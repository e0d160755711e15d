#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class EnemyWaveConfig;
} // namespace Runtime::Enemy::Spawning

namespace Runtime::GameSignals {

// A wave completed. The spawner and the wave may be null.
class WaveCompletedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    WaveCompletedSignal(const Enemy::Spawning::EnemySpawner* spawner, const Enemy::Spawning::EnemyWaveConfig* wave,
                        int waveIndex)
        : spawner_(spawner), wave_(wave), waveIndex_(waveIndex) {}

    const Enemy::Spawning::EnemySpawner* Spawner() const { return spawner_; }
    const Enemy::Spawning::EnemyWaveConfig* Wave() const { return wave_; }
    int WaveIndex() const { return waveIndex_; }

private:
    const Enemy::Spawning::EnemySpawner* spawner_;
    const Enemy::Spawning::EnemyWaveConfig* wave_;
    int waveIndex_;
};

} // namespace Runtime::GameSignals
