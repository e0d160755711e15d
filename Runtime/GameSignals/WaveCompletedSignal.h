#pragma once

namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class EnemyWaveConfig;
} // namespace Runtime::Enemy::Spawning

namespace Runtime::GameSignals {

// A wave completed. The spawner and the wave may be null.
struct WaveCompletedSignal {
    const Enemy::Spawning::EnemySpawner* Spawner = nullptr;
    const Enemy::Spawning::EnemyWaveConfig* Wave = nullptr;
    int WaveIndex = 0;
};

} // namespace Runtime::GameSignals
