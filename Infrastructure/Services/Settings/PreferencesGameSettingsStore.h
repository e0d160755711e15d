#pragma once
#include "Infrastructure/Services/Settings/IGameSettingsStore.h"

namespace Engine {
class IStoredSettings;
}

namespace Infrastructure::Services::Settings {

// The settings in the engine's stored key/value settings under "game.settings.".
// Writes reach disk when the app loses focus or quits (PreferencesFlusher).
class PreferencesGameSettingsStore final : public IGameSettingsStore {
public:
    static constexpr int Version = 1;
    static constexpr const char* VersionKey = "game.settings.version";
    static constexpr const char* MasterVolumeKey = "game.settings.masterVolume";
    static constexpr const char* EffectsVolumeKey = "game.settings.effectsVolume";
    static constexpr const char* AmbienceVolumeKey = "game.settings.ambienceVolume";
    static constexpr const char* MusicVolumeKey = "game.settings.musicVolume";
    static constexpr const char* MutedKey = "game.settings.muted";
    static constexpr const char* LookSensitivityKey = "game.settings.lookSensitivity";
    static constexpr const char* QualityLevelKey = "game.settings.qualityLevel";

    // Over the running engine's stored settings.
    PreferencesGameSettingsStore();

    // A stored version other than 1 means nothing is stored.
    bool TryLoad(GameSettingsSnapshot& snapshot) override;
    void Save(const GameSettingsSnapshot& snapshot) override;

private:
    Engine::IStoredSettings& preferences;
};

} // namespace Infrastructure::Services::Settings
