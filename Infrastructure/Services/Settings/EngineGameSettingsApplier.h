#pragma once
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"

namespace Infrastructure::Services::Settings {

// Puts settings into effect: the audio mix's bus levels, the listener's master volume
// (0 while muted) and the engine's quality level.
class EngineGameSettingsApplier final : public IGameSettingsApplier {
public:
    int CurrentQualityLevel() const override;
    int QualityLevelCount() const override;
    void Apply(const GameSettingsSnapshot& snapshot) override;
};

} // namespace Infrastructure::Services::Settings
