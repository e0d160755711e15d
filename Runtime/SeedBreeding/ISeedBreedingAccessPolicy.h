#pragma once
#include "Engine/Core/Event.h"

namespace Runtime::SeedBreeding {

// Whether the player may open the breeding window, start crosses and buy slots. Running
// crosses finish and can be collected either way. Not saved: its owner sets it after every load.
class ISeedBreedingAccessPolicy {
public:
    virtual ~ISeedBreedingAccessPolicy() = default;
    virtual bool IsUnlocked() const = 0;
    virtual Engine::Event<>& Changed() = 0;
    // Raises Changed only when the value changes.
    virtual void SetUnlocked(bool unlocked) = 0;
};

} // namespace Runtime::SeedBreeding
