#pragma once

namespace Infrastructure::Services::Settings {

// The player's settings at one moment. Floats compare within a relative tolerance, so a
// slider dragged to the value it already has counts as no change.
struct GameSettingsSnapshot {
    float MasterVolume = 1.0f;
    float EffectsVolume = 1.0f;
    float AmbienceVolume = 1.0f;
    float MusicVolume = 1.0f;
    bool IsMuted = false;
    float LookSensitivity = 1.0f;
    int QualityLevel = 0;

    GameSettingsSnapshot() = default;
    GameSettingsSnapshot(float masterVolume, bool isMuted, float lookSensitivity, int qualityLevel,
                         float effectsVolume, float ambienceVolume, float musicVolume);

    bool operator==(const GameSettingsSnapshot& other) const;
};

} // namespace Infrastructure::Services::Settings
