#pragma once
#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/Settings/GameSettingsSnapshot.h"
#include "Infrastructure/Services/Settings/IGameSettingsApplier.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Infrastructure/Services/Settings/IGameSettingsStore.h"

namespace Infrastructure::Services::Settings {

// Holds the settings as one snapshot: loaded from the store and applied when made,
// stored and applied again on every effective change.
class GameSettingsService final : public IGameSettingsService {
public:
    static constexpr float DefaultMasterVolume = 1.0f;
    static constexpr float DefaultLookSensitivity = 1.0f;
    static constexpr float MinimumLookSensitivity = 0.25f;
    static constexpr float MaximumLookSensitivity = 3.0f;

    using Inject = Engine::DI::Inject<IGameSettingsStore*, IGameSettingsApplier*>;
    // Throws ArgumentNullError naming "store" or "applier".
    GameSettingsService(IGameSettingsStore* store, IGameSettingsApplier* applier);

    Engine::Event<>& Changed() override { return changed; }
    float MasterVolume() const override { return current.MasterVolume; }
    float EffectsVolume() const override { return current.EffectsVolume; }
    float AmbienceVolume() const override { return current.AmbienceVolume; }
    float MusicVolume() const override { return current.MusicVolume; }
    bool IsMuted() const override { return current.IsMuted; }
    float LookSensitivity() const override { return current.LookSensitivity; }
    int QualityLevel() const override { return current.QualityLevel; }
    int QualityLevelCount() const override;
    void SetMasterVolume(float value) override;
    void SetEffectsVolume(float value) override;
    void SetAmbienceVolume(float value) override;
    void SetMusicVolume(float value) override;
    void SetMuted(bool value) override;
    void SetLookSensitivity(float value) override;
    void SetQualityLevel(int value) override;
    void ResetToDefaults() override;

    const GameSettingsSnapshot& Current() const { return current; }
    GameSettingsSnapshot Defaults() const;
    // Clamps every value; a non-finite number becomes that field's default.
    GameSettingsSnapshot Normalize(GameSettingsSnapshot snapshot) const;

private:
    void Set(GameSettingsSnapshot snapshot);
    // Changes one field of the current settings and applies the result.
    template <class T> void SetField(T GameSettingsSnapshot::*field, T value) {
        GameSettingsSnapshot next = current;
        next.*field = value;
        Set(next);
    }
    int ClampQuality(int level) const;

    IGameSettingsStore& store;
    IGameSettingsApplier& applier;
    int defaultQualityLevel = 0;
    GameSettingsSnapshot current;
    Engine::Event<> changed;
};

} // namespace Infrastructure::Services::Settings
