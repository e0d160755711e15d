#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Settings/IGameSettingsStore.h"

namespace Engine {
class IApplication;
class IStoredSettings;
} // namespace Engine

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

    using Inject = Engine::DI::Inject<Engine::IStoredSettings&, Engine::IApplication*>;
    // Writes wait for the application's focus loss or quit (none without an application).
    explicit PreferencesGameSettingsStore(Engine::IStoredSettings& storedSettings, Engine::IApplication* app = nullptr);

    // A stored version other than 1 means nothing is stored.
    bool TryLoad(GameSettingsSnapshot& snapshot) override;
    void Save(const GameSettingsSnapshot& snapshot) override;

private:
    Engine::IStoredSettings& preferences;
    Engine::IApplication* application;
};

} // namespace Infrastructure::Services::Settings
