/*
 * Pushes a settings snapshot into the audio mix, the audio listener and the engine's quality
 * level. The start-up quality level is kept outside the class, shared by all instances, so it
 * outlives any one applier. It has to be recorded before the first Apply, which may change the
 * level being read.
 */
#include "Infrastructure/Services/Settings/EngineGameSettingsApplier.h"

#include "Engine/Audio/AudioListener.h"
#include "Engine/Render/QualitySettings.h"
#include "Runtime/Audio/Core/GameAudioMix.h"

namespace Infrastructure::Services::Settings {
namespace {

// -1 means nothing is recorded; 0 is already a real level.
int startupQualityLevel = -1;

} // namespace

void EngineGameSettingsApplier::RecordStartupQualityLevel() {
    startupQualityLevel = Engine::QualitySettings::GetQualityLevel();
}

void EngineGameSettingsApplier::ForgetStartupQualityLevel() { startupQualityLevel = -1; }

int EngineGameSettingsApplier::DefaultQualityLevel() const {
    return startupQualityLevel >= 0 ? startupQualityLevel : CurrentQualityLevel();
}

int EngineGameSettingsApplier::CurrentQualityLevel() const { return Engine::QualitySettings::GetQualityLevel(); }

int EngineGameSettingsApplier::QualityLevelCount() const { return Engine::QualitySettings::Count(); }

void EngineGameSettingsApplier::Apply(const GameSettingsSnapshot& snapshot) {
    Runtime::Audio::GameAudioMix::SetLevels(snapshot.EffectsVolume, snapshot.AmbienceVolume, snapshot.MusicVolume);
    // Muting leaves the bus levels and the snapshot's MasterVolume as they are, so unmuting brings
    // the old volume back.
    Engine::AudioListener::SetVolume(snapshot.IsMuted ? 0.0f : snapshot.MasterVolume);
    if (Engine::QualitySettings::GetQualityLevel() != snapshot.QualityLevel) {
        Engine::QualitySettings::SetQualityLevel(snapshot.QualityLevel, true);
    }
}

} // namespace Infrastructure::Services::Settings
