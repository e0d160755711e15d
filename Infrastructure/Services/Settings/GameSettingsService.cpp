/*
 * Keeps the current settings and sends every change down one path. A setter copies the current
 * snapshot, alters one field and passes it to Set, which normalizes, compares, saves, applies and
 * raises Changed, in that order. The constructor takes a shorter path: it loads a snapshot or
 * builds the defaults, then applies it without saving or raising anything.
 */
#include "Infrastructure/Services/Settings/GameSettingsService.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Maths.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/IGameSettingsStore.h"

namespace Infrastructure::Services::Settings {
namespace {

constexpr float DefaultBusVolume = 1.0f;

} // namespace

GameSettingsService::GameSettingsService(IGameSettingsStore* settingsStore, IGameSettingsApplier* settingsApplier)
    : store(Engine::RequireNotNull(settingsStore, "store")),
      applier(Engine::RequireNotNull(settingsApplier, "applier")) {
    // Must come before Defaults(), which uses this level, and before Apply, which may change the
    // level the engine reports.
    defaultQualityLevel = ClampQuality(applier.DefaultQualityLevel());
    GameSettingsSnapshot loaded;
    current = store.TryLoad(loaded) ? Normalize(loaded) : Defaults();
    applier.Apply(current);
}

int GameSettingsService::QualityLevelCount() const { return std::max(applier.QualityLevelCount(), 1); }

int GameSettingsService::ClampQuality(int level) const {
    // With 3 levels the range is 0 to 2, so 5 becomes 2. With no levels the upper bound is held at
    // 0, because std::clamp needs a low bound no greater than the high one.
    return std::clamp(level, 0, std::max(applier.QualityLevelCount() - 1, 0));
}

GameSettingsSnapshot GameSettingsService::Defaults() const {
    return GameSettingsSnapshot(DefaultMasterVolume, false, DefaultLookSensitivity, defaultQualityLevel,
                                DefaultBusVolume, DefaultBusVolume, DefaultBusVolume);
}

GameSettingsSnapshot GameSettingsService::Normalize(GameSettingsSnapshot s) const {
    s.MasterVolume = Engine::Math::ClampFinite(s.MasterVolume, 0.0f, 1.0f, DefaultMasterVolume);
    s.EffectsVolume = Engine::Math::ClampFinite(s.EffectsVolume, 0.0f, 1.0f, DefaultBusVolume);
    s.AmbienceVolume = Engine::Math::ClampFinite(s.AmbienceVolume, 0.0f, 1.0f, DefaultBusVolume);
    s.MusicVolume = Engine::Math::ClampFinite(s.MusicVolume, 0.0f, 1.0f, DefaultBusVolume);
    s.LookSensitivity =
        Engine::Math::ClampFinite(s.LookSensitivity, MinimumLookSensitivity, MaximumLookSensitivity, DefaultLookSensitivity);
    s.QualityLevel = ClampQuality(s.QualityLevel);
    return s;
}

void GameSettingsService::Set(GameSettingsSnapshot snapshot) {
    snapshot = Normalize(snapshot);
    // Compared after clamping: asking for volume 1.5 when it is already 1 gives 1 again, so
    // nothing is saved or raised.
    if (snapshot == current) return;
    // Replaced before the event is raised, so a listener that reads the service gets the new
    // values.
    current = snapshot;
    store.Save(current);
    applier.Apply(current);
    changed.Raise();
}

void GameSettingsService::SetMasterVolume(float value) { SetField(&GameSettingsSnapshot::MasterVolume, value); }

void GameSettingsService::SetEffectsVolume(float value) { SetField(&GameSettingsSnapshot::EffectsVolume, value); }

void GameSettingsService::SetAmbienceVolume(float value) { SetField(&GameSettingsSnapshot::AmbienceVolume, value); }

void GameSettingsService::SetMusicVolume(float value) { SetField(&GameSettingsSnapshot::MusicVolume, value); }

void GameSettingsService::SetMuted(bool value) { SetField(&GameSettingsSnapshot::IsMuted, value); }

void GameSettingsService::SetLookSensitivity(float value) { SetField(&GameSettingsSnapshot::LookSensitivity, value); }

void GameSettingsService::SetQualityLevel(int value) { SetField(&GameSettingsSnapshot::QualityLevel, value); }

// Also unmutes, and does nothing when the settings already equal the defaults.
void GameSettingsService::ResetToDefaults() { Set(Defaults()); }

} // namespace Infrastructure::Services::Settings
