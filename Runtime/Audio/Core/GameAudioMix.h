#pragma once
#include "Runtime/Audio/Core/AudioBus.h"

namespace Runtime::Audio {

// The bus levels the game settings set, 0..1 each, 1 at start. They survive scene loads.
class GameAudioMix {
public:
    GameAudioMix() = delete;

    static float Effects();
    static float Ambience();
    static float Music();
    // Each clamped to 0..1 (a non-number becomes 0).
    static void SetLevels(float effects, float ambience, float music);
    // Effects for anything that is not Ambience or Music.
    static float Gain(AudioBus bus);
    static void Reset();
};

} // namespace Runtime::Audio
