#pragma once
#include "Infrastructure/Services/Settings/GameSettingsSnapshot.h"

namespace Infrastructure::Services::Settings {

class IGameSettingsApplier {
public:
    virtual ~IGameSettingsApplier() = default;
    virtual int CurrentQualityLevel() const = 0;
    // The level a reset goes back to: the current one unless told otherwise.
    virtual int DefaultQualityLevel() const { return CurrentQualityLevel(); }
    virtual int QualityLevelCount() const = 0;
    virtual void Apply(const GameSettingsSnapshot& snapshot) = 0;
};

} // namespace Infrastructure::Services::Settings
