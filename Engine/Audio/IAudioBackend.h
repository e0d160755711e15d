#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <glm/vec3.hpp>

namespace Engine {

class AudioClip;

using AudioVoiceId = std::uint64_t;

// Everything a backend needs to sound one playing source. The gain is final: volume,
// master volume and distance fall-off are already in it, so backends never attenuate
// by distance themselves; Spatial only decides whether the voice is panned.
struct AudioVoiceParams {
    std::shared_ptr<const AudioClip> Clip;
    // For logs and the null backend's bookkeeping, e.g. "Effect 3".
    std::string Name;
    float Gain = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    bool Spatial = false;
    glm::vec3 Position{0.0f};
    int Priority = 128;
    // Held by the listener pause: keeps its place and resumes when the pause ends.
    bool Paused = false;
    bool LowPassEnabled = false;
    float LowPassCutoffHz = 22000.0f;
    // OpenAL EFX high-frequency gain the cutoff maps to (1 when the filter is off).
    float LowPassGainHF = 1.0f;
};

struct AudioListenerPose {
    glm::vec3 Position{0.0f};
    glm::vec3 Forward{0.0f, 0.0f, 1.0f};
    glm::vec3 Up{0.0f, 1.0f, 0.0f};
};

// A sound output. The audio system decides what plays and at what gain; a backend only
// sounds it. World coordinates are the engine's left-handed ones.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;

    virtual std::string_view Name() const = 0;
    // How many voices can sound at once.
    virtual int MaxVoices() const = 0;

    // Starts a voice from the beginning of its clip; 0 when it could not be started.
    virtual AudioVoiceId Start(const AudioVoiceParams& params) = 0;
    // Applies changed settings to a playing voice.
    virtual void Update(AudioVoiceId voice, const AudioVoiceParams& params) = 0;
    virtual void Stop(AudioVoiceId voice) = 0;
    // True until the voice is stopped or its clip (not looping) has played to the end; a
    // voice held by the pause counts as playing.
    virtual bool IsPlaying(AudioVoiceId voice) const = 0;

    virtual void SetListener(const AudioListenerPose& pose) = 0;
    // Once per frame with the real (unscaled) frame time.
    virtual void Advance(float unscaledDeltaSeconds) = 0;
};

} // namespace Engine
