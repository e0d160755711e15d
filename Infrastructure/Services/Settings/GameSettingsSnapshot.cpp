/*
 * Builds a snapshot from given values and decides when two snapshots count as equal. The settings
 * service relies on that equality to skip saving and applying.
 */
#include "Infrastructure/Services/Settings/GameSettingsSnapshot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Engine/Core/Maths.h"

namespace Infrastructure::Services::Settings {

// Parameters are not in member order: mute, sensitivity and quality come before the three bus
// volumes. Swapped numbers would still compile, so check calls against this list.
GameSettingsSnapshot::GameSettingsSnapshot(float masterVolume, bool isMuted, float lookSensitivity, int qualityLevel,
                                           float effectsVolume, float ambienceVolume, float musicVolume)
    : MasterVolume(masterVolume), EffectsVolume(effectsVolume), AmbienceVolume(ambienceVolume),
      MusicVolume(musicVolume), IsMuted(isMuted), LookSensitivity(lookSensitivity), QualityLevel(qualityLevel) {}

bool GameSettingsSnapshot::operator==(const GameSettingsSnapshot& other) const {
    // Mute and quality must match exactly; only the floats get a tolerance.
    return IsMuted == other.IsMuted && QualityLevel == other.QualityLevel &&
           Engine::Math::Approximately(MasterVolume, other.MasterVolume) &&
           Engine::Math::Approximately(EffectsVolume, other.EffectsVolume) &&
           Engine::Math::Approximately(AmbienceVolume, other.AmbienceVolume) &&
           Engine::Math::Approximately(MusicVolume, other.MusicVolume) &&
           Engine::Math::Approximately(LookSensitivity, other.LookSensitivity);
}

} // namespace Infrastructure::Services::Settings
