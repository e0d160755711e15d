#pragma once

namespace Runtime::SeedBreeding {

// Stored as int in saves.
enum class SeedBreedingProcessPhase {
    Idle = 0,
    Processing = 10,
    Ready = 20,
};

} // namespace Runtime::SeedBreeding
