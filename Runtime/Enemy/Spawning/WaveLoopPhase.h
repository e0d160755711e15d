#pragma once

namespace Runtime::Enemy::Spawning {

// The wave director's phases; saved as their numbers.
enum class WaveLoopPhase {
    None = 0,
    WaitingForStart = 10,
    CountdownToWave = 20,
    WaveInProgress = 30,
    PostWaveCleanup = 40,
    Completed = 50,
};

inline bool IsDefinedWaveLoopPhase(int value) {
    return value == 0 || value == 10 || value == 20 || value == 30 || value == 40 || value == 50;
}

} // namespace Runtime::Enemy::Spawning
