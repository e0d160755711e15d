/*
 * Keeps the three bus levels in one function-local static that every reader shares. SetLevels
 * clamps on the way in, so Gain can return a stored level directly as a volume factor.
 */
#include "Runtime/Audio/Core/GameAudioMix.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Maths.h"

namespace Runtime::Audio {
namespace {

struct Levels {
    float effects = 1.0f;
    float ambience = 1.0f;
    float music = 1.0f;
};

Levels& State() {
    static Levels levels;
    return levels;
}

} // namespace

float GameAudioMix::Effects() { return State().effects; }
float GameAudioMix::Ambience() { return State().ambience; }
float GameAudioMix::Music() { return State().music; }

// Replaces all three levels together; a caller changing one must pass the current values of the
// others.
void GameAudioMix::SetLevels(float effects, float ambience, float music) {
    State() = {Engine::Math::Clamp01(effects), Engine::Math::Clamp01(ambience), Engine::Math::Clamp01(music)};
}

float GameAudioMix::Gain(AudioBus bus) {
    switch (bus) {
    case AudioBus::Ambience: return State().ambience;
    case AudioBus::Music: return State().music;
    default: return State().effects;
    }
}

void GameAudioMix::Reset() { State() = Levels{}; }

} // namespace Runtime::Audio
