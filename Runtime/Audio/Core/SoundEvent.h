#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Audio/Core/AudioBus.h"

namespace Engine {
class AudioClip;
}

namespace Runtime::Audio {

// One sound callers play by id. A loop event is played only through GameAudio::Loop, a
// one-shot only through GameAudio::Play.
struct SoundEvent {
    std::string Id;
    AudioBus Bus = AudioBus::Effects;
    // Variants; two or more never repeat the same clip twice in a row.
    std::vector<std::shared_ptr<const Engine::AudioClip>> Clips;
    float Volume = 0.3f;
    bool Loop = false;
    // 3D with linear fall-off from MinDistance to MaxDistance; beyond it the sound is not started.
    bool Spatial = true;
    float MinDistance = 2.0f;
    float MaxDistance = 30.0f;
    // Lower numbers are more important.
    int Priority = 128;
    // One-shot voices of this event that may sound at once.
    int VoiceLimit = 4;
    // Seconds of real time before the same id may start again.
    float Cooldown = 0.04f;
    // Pitch uniform in 0.97..1.03.
    bool RandomPitch = true;
};

} // namespace Runtime::Audio
