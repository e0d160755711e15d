#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "Runtime/Audio/Core/SoundRecipe.h"

namespace Engine {
class AudioClip;
}

namespace Runtime::Audio {

// Our small generator of the game's sounds, made in memory when the catalogue loads:
// mono, 22050 Hz, peak-normalised, with soft edges so nothing clicks. Loops are made to
// join seamlessly.
class SoundSynthesizer {
public:
    static constexpr int SampleRate = 22050;
    static constexpr float Peak = 0.9f;

    static bool IsKnownKind(std::string_view kind);
    static bool IsLoopKind(std::string_view kind);
    // Throws ArgumentError naming the clip for an unknown kind, a length outside
    // 0.01..30 s, or a recipe that makes only silence.
    static std::shared_ptr<Engine::AudioClip> Make(const std::string& name, const SoundRecipe& recipe);
};

} // namespace Runtime::Audio
