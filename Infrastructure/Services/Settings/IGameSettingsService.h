#pragma once
#include "Engine/Core/Event.h"

namespace Infrastructure::Services::Settings {

// Volumes, mute, look sensitivity and graphics quality. Setters clamp; a value that does
// not change the settings is ignored, otherwise it is stored, applied and Changed raised.
class IGameSettingsService {
public:
    virtual ~IGameSettingsService() = default;

    virtual Engine::Event<>& Changed() = 0;
    virtual float MasterVolume() const = 0;
    virtual float EffectsVolume() const = 0;
    virtual float AmbienceVolume() const = 0;
    virtual float MusicVolume() const = 0;
    virtual bool IsMuted() const = 0;
    virtual float LookSensitivity() const = 0;
    virtual int QualityLevel() const = 0;
    // At least 1.
    virtual int QualityLevelCount() const = 0;
    virtual void SetMasterVolume(float value) = 0;
    virtual void SetEffectsVolume(float value) = 0;
    virtual void SetAmbienceVolume(float value) = 0;
    virtual void SetMusicVolume(float value) = 0;
    virtual void SetMuted(bool value) = 0;
    virtual void SetLookSensitivity(float value) = 0;
    virtual void SetQualityLevel(int value) = 0;
    virtual void ResetToDefaults() = 0;
};

} // namespace Infrastructure::Services::Settings
