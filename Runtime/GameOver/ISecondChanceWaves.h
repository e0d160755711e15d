#pragma once

namespace Runtime::GameOver {

// What the second chance needs of the wave loop: the wave director implements it.
class ISecondChanceWaves {
public:
    virtual ~ISecondChanceWaves() = default;
    // A wave is in progress that the second chance can complete.
    virtual bool CanCompleteForSecondChance() const = 0;
    // Defeats the wave's remaining zombies and finishes it; false when it could not.
    virtual bool CompleteForSecondChance() = 0;
    virtual int CurrentWaveIndex() const = 0;
};

} // namespace Runtime::GameOver
