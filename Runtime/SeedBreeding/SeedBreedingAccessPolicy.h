/*
 * Holds the breeding lock as one flag in memory and raises an event when a set call really flips
 * it.
 */
#pragma once
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"

namespace Runtime::SeedBreeding {

// Locked until the tutorial opens it.
class SeedBreedingAccessPolicy final : public ISeedBreedingAccessPolicy {
public:
    bool IsUnlocked() const override { return unlocked_; }
    Engine::Event<>& Changed() override { return changed_; }
    void SetUnlocked(bool unlocked) override {
        if (unlocked == unlocked_) return;
        // Stored before the event is raised, so a handler that asks IsUnlocked sees the new value.
        unlocked_ = unlocked;
        changed_.Raise();
    }

private:
    bool unlocked_ = false;
    Engine::Event<> changed_;
};

} // namespace Runtime::SeedBreeding
