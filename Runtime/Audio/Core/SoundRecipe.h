#pragma once
#include <string>
#include <vector>

namespace Runtime::Audio {

// How one synthesised sound is made. A clip is one recipe, or several layers mixed, each
// starting after its Delay. What each number means depends on the kind (Synth):
//   Pop, Click, Blip   a tone gliding from Pitch to PitchEnd, dying away over Decay
//   Chime, Beep        the Notes one after another every Spacing seconds (bell or soft square)
//   Thud, Splat        a low knock from Pitch to PitchEnd with a noise burst of Brightness
//   Shoot              a quick downward "pew" with a puff; Shimmer adds a frosty ring
//   Whoosh             noise swept through a band from Pitch to PitchEnd
//   Rustle             Count short noise grains of Brightness (steps, paper, soil)
//   Knock              a woody resonance at Pitch
//   Creak              a wobbling low rasp gliding from Pitch to PitchEnd
//   Crash              a long noisy break with crackle
//   Groan              a low voice at Pitch sagging to PitchEnd
//   Hum, Motor, Wind, Birds, Crickets   seamless loops of Length seconds
struct SoundRecipe {
    std::string Synth;
    float Length = 0.3f;
    float Pitch = 440.0f;
    // 0: the same as Pitch.
    float PitchEnd = 0.0f;
    float Decay = 0.1f;
    // 0..1: how much high sound the noise parts keep.
    float Brightness = 0.5f;
    float Shimmer = 0.0f;
    int Count = 3;
    float Spacing = 0.09f;
    std::vector<float> Notes;
    int Seed = 1;
    // Seconds from the clip's start; for layers.
    float Delay = 0.0f;
    float Gain = 1.0f;
    std::vector<SoundRecipe> Layers;
};

} // namespace Runtime::Audio
