/*
 * Translates a settings snapshot to and from separate key/value entries. Save sets every entry and
 * then marks the settings dirty, leaving the disk write to PreferencesFlusher. TryLoad checks the
 * version entry before anything else, so on false the caller's snapshot is untouched.
 */
#include "Infrastructure/Services/Settings/PreferencesGameSettingsStore.h"

#include "Engine/Platform/IStoredSettings.h"
#include "Engine/Render/QualitySettings.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"

namespace Infrastructure::Services::Settings {

PreferencesGameSettingsStore::PreferencesGameSettingsStore(Engine::IStoredSettings& storedSettings,
                                                           Engine::IApplication* app)
    : preferences(storedSettings), application(app) {}

bool PreferencesGameSettingsStore::TryLoad(GameSettingsSnapshot& snapshot) {
    // A missing version reads as 0, which differs from 1, so a first start counts as nothing
    // stored.
    if (preferences.GetInt(VersionKey, 0) != Version) return false;
    // Values are clamped (and non-finite ones replaced) by the service.
    snapshot.MasterVolume = preferences.GetFloat(MasterVolumeKey, 1.0f);
    snapshot.EffectsVolume = preferences.GetFloat(EffectsVolumeKey, 1.0f);
    snapshot.AmbienceVolume = preferences.GetFloat(AmbienceVolumeKey, 1.0f);
    snapshot.MusicVolume = preferences.GetFloat(MusicVolumeKey, 1.0f);
    snapshot.IsMuted = preferences.GetInt(MutedKey, 0) != 0;
    snapshot.LookSensitivity = preferences.GetFloat(LookSensitivityKey, 1.0f);
    // With no stored level the engine's current one is taken, so applying the loaded settings does
    // not change the quality.
    snapshot.QualityLevel = preferences.GetInt(QualityLevelKey, Engine::QualitySettings::GetQualityLevel());
    return true;
}

void PreferencesGameSettingsStore::Save(const GameSettingsSnapshot& snapshot) {
    // Without this entry the next TryLoad would ignore all the values below.
    preferences.SetInt(VersionKey, Version);
    preferences.SetFloat(MasterVolumeKey, snapshot.MasterVolume);
    preferences.SetFloat(EffectsVolumeKey, snapshot.EffectsVolume);
    preferences.SetFloat(AmbienceVolumeKey, snapshot.AmbienceVolume);
    preferences.SetFloat(MusicVolumeKey, snapshot.MusicVolume);
    preferences.SetInt(MutedKey, snapshot.IsMuted ? 1 : 0);
    preferences.SetFloat(LookSensitivityKey, snapshot.LookSensitivity);
    preferences.SetInt(QualityLevelKey, snapshot.QualityLevel);
    PreferencesFlusher::MarkDirty(preferences, application);
}

} // namespace Infrastructure::Services::Settings
