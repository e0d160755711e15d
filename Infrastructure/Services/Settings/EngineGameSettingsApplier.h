#pragma once
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"

namespace Infrastructure::Services::Settings {

// Puts settings into effect: the audio mix's bus levels, the listener's master volume
// (0 while muted) and the engine's quality level.
class EngineGameSettingsApplier final : public IGameSettingsApplier {
public:
    int CurrentQualityLevel() const override;
    // The engine's level when the application started (see RecordStartupQualityLevel), so a
    // reset does not keep a level the player chose before a new game remade the service.
    int DefaultQualityLevel() const override;
    int QualityLevelCount() const override;
    void Apply(const GameSettingsSnapshot& snapshot) override;

    // Earliest load hook: remembers the engine's level before any settings are applied.
    static void RecordStartupQualityLevel();
    // Forgets it: the default is then the engine's current level.
    static void ForgetStartupQualityLevel();
};

} // namespace Infrastructure::Services::Settings
