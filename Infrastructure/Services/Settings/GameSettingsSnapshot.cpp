#include "Infrastructure/Services/Settings/GameSettingsSnapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Infrastructure::Services::Settings {

GameSettingsSnapshot::GameSettingsSnapshot(float masterVolume, bool isMuted, float lookSensitivity, int qualityLevel,
                                           float effectsVolume, float ambienceVolume, float musicVolume)
    : MasterVolume(masterVolume), EffectsVolume(effectsVolume), AmbienceVolume(ambienceVolume),
      MusicVolume(musicVolume), IsMuted(isMuted), LookSensitivity(lookSensitivity), QualityLevel(qualityLevel) {}

bool ApproximatelyEqual(float a, float b) {
    const float tolerance = std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)),
                                     std::numeric_limits<float>::denorm_min() * 8.0f);
    return std::fabs(a - b) < tolerance;
}

bool GameSettingsSnapshot::operator==(const GameSettingsSnapshot& other) const {
    return IsMuted == other.IsMuted && QualityLevel == other.QualityLevel &&
           ApproximatelyEqual(MasterVolume, other.MasterVolume) &&
           ApproximatelyEqual(EffectsVolume, other.EffectsVolume) &&
           ApproximatelyEqual(AmbienceVolume, other.AmbienceVolume) &&
           ApproximatelyEqual(MusicVolume, other.MusicVolume) &&
           ApproximatelyEqual(LookSensitivity, other.LookSensitivity);
}

} // namespace Infrastructure::Services::Settings
