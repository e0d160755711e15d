/*
 * Turns a SoundRecipe into a mono clip of computed samples. Make looks the recipe's kind up in one
 * of two tables: loop makers return a buffer whose end runs into its start, while one-shot makers
 * add into a zeroed buffer that Render supplies, once per layer when there are layers. One-shots
 * then get faded edges and loops lose their constant offset, and both are scaled to the same peak.
 * Randomness comes from generators seeded by the recipe, so the same recipe gives the same
 * samples.
 */
#include "Runtime/Audio/Core/SoundSynthesizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Core/Errors.h"

namespace Runtime::Audio {
namespace {

constexpr float Tau = 6.28318530718f;
constexpr float Rate = static_cast<float>(SoundSynthesizer::SampleRate);
constexpr float MinLength = 0.01f;
constexpr float MaxLength = 30.0f;
// Loops of noise join through this much crossfade.
constexpr float LoopCrossfade = 0.5f;

using Buffer = std::vector<float>;

class Noise {
public:
    // Multiplying the seed spreads neighbouring seeds such as 1 and 2 far apart. A zero state must
    // be replaced because the shifts and XORs in Next would turn zero into zero for good.
    explicit Noise(int seed) : state_(static_cast<std::uint32_t>(seed) * 2654435761u + 0x9E3779B9u) {
        if (state_ == 0) state_ = 1;
    }
    // Uniform in -1..1.
    float Next() {
        // A 32-bit xorshift step; the three shifts must stay in this order, as the sequence and
        // its long period depend on them.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 4294967295.0f * 2.0f - 1.0f;
    }
    // Uniform in low..high.
    float Between(float low, float high) { return low + (high - low) * (Next() * 0.5f + 0.5f); }

private:
    std::uint32_t state_;
};

class LowPass {
public:
    explicit LowPass(float hz) { SetCutoff(hz); }
    // One-pole coefficient for the cutoff, near 0 for low cutoffs and closer to 1 for high ones.
    // Only the coefficient changes and y_ is kept, so Wind can move the cutoff for each sample
    // without a jump in the output.
    void SetCutoff(float hz) { a_ = 1.0f - std::exp(-Tau * std::clamp(hz, 10.0f, Rate * 0.45f) / Rate); }
    float operator()(float x) {
        y_ += a_ * (x - y_);
        return y_;
    }

private:
    float a_ = 1.0f;
    float y_ = 0.0f;
};

// A state-variable band-pass; stable for the cutoffs used here (kept below Rate / 6).
class BandPass {
public:
    // Smaller damping gives a narrower, louder band: the gain at the centre is about 1 / damping,
    // so 0.5 roughly doubles it.
    explicit BandPass(float damping) : q_(damping) {}
    float operator()(float x, float hz) {
        // At the upper clamp of Rate / 6 this is 2 * sin(30 degrees) = 1, the largest step the
        // filter is given. The order below matters too: low_ uses the previous band_, and high
        // uses the new low_.
        const float f = 2.0f * std::sin(3.14159265f * std::clamp(hz, 20.0f, Rate / 6.0f) / Rate);
        low_ += f * band_;
        const float high = x - low_ - q_ * band_;
        band_ += f * high;
        return band_;
    }

private:
    float q_;
    float low_ = 0.0f;
    float band_ = 0.0f;
};

// Moves by equal ratios rather than equal steps, so the pitch seems to fall evenly: from 800 to
// 200, the halfway value is 400, not 500. Past the span it stays at the end pitch, and a target of
// zero or less means no glide.
float Glide(float t, float span, float from, float to) {
    if (to <= 0.0f || std::fabs(to - from) < 1e-3f || span <= 0.0f) return from;
    return from * std::pow(to / from, std::clamp(t / span, 0.0f, 1.0f));
}

float EndPitch(const SoundRecipe& r) { return r.PitchEnd > 0.0f ? r.PitchEnd : r.Pitch; }

// Rises from 0 towards 1 without quite reaching it, at about 63% after the given seconds. The
// floor avoids dividing by zero.
float Attack(float t, float seconds) { return 1.0f - std::exp(-t / std::max(seconds, 1e-4f)); }

// Drops any fraction of a sample. Negative times become 0 first, because converting a negative
// float to an unsigned type is undefined.
std::size_t Frames(float seconds) { return static_cast<std::size_t>(std::max(seconds, 0.0f) * Rate); }

// A tone gliding from Pitch to PitchEnd: pops, clicks and blips.
void Tone(Buffer& out, const SoundRecipe& r, float attack, float overtone, float overtoneRatio, float click) {
    Noise noise(r.Seed);
    LowPass puff(2500.0f);
    float phase = 0.0f;
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Adding up the phase sample by sample keeps the wave continuous while its frequency
        // changes; sin(Tau * f * t) with a moving f would bend the pitch wrongly. The phase is not
        // wrapped at Tau because an overtone ratio such as 2.7 would jump there.
        phase += Tau * Glide(t, r.Length * 0.6f, r.Pitch, to) / Rate;
        const float env = Attack(t, attack) * std::exp(-t / r.Decay);
        // The overtone is also multiplied by env below, so it fades three times as fast as the
        // base tone and the sound starts bright and ends plain.
        float s = std::sin(phase) + overtone * std::sin(overtoneRatio * phase) * std::exp(-t / (r.Decay * 0.5f));
        s *= env;
        // Added after the envelope, so the click is at full strength from the first sample instead
        // of being held back by the attack.
        s += click * puff(noise.Next()) * std::exp(-t / 0.004f);
        out[i] += s;
    }
}

// Bell notes (Chime) or soft square notes (Beep), one every Spacing seconds.
void Notes(Buffer& out, const SoundRecipe& r, bool bell) {
    // Without notes the recipe still sounds, as one note at Pitch.
    const std::vector<float> notes = r.Notes.empty() ? std::vector<float>{r.Pitch} : r.Notes;
    static constexpr std::array<std::array<float, 2>, 4> Partials{{{1.0f, 1.0f}, {2.0f, 0.35f}, {3.01f, 0.12f}, {4.2f, 0.06f}}};
    for (std::size_t n = 0; n < notes.size(); ++n) {
        // With a Spacing of 0.09 the third note starts at 0.18 s. Each note runs to the end of the
        // buffer and overlaps the later ones; notes that would start beyond the end add nothing.
        const std::size_t start = Frames(static_cast<float>(n) * r.Spacing);
        const float f = notes[n];
        const float held = r.Spacing * 0.85f;
        for (std::size_t i = start; i < out.size(); ++i) {
            const float t = static_cast<float>(i - start) / Rate;
            float s = 0.0f;
            if (bell) {
                const float vibrato = 1.0f + r.Shimmer * 0.004f * std::sin(Tau * 5.5f * t);
                for (const auto& [ratio, gain] : Partials) {
                    // Higher partials fade sooner, by the square root of their ratio: the one at
                    // 4.2 dies about twice as fast as the base.
                    s += gain * std::sin(Tau * f * ratio * vibrato * t) * std::exp(-t * std::sqrt(ratio) / r.Decay);
                }
                s *= Attack(t, 0.003f);
            } else {
                const float x = Tau * f * t;
                // The first odd harmonics of a square wave, scaled by Brightness; at 0 a pure sine
                // remains.
                s = std::sin(x) + r.Brightness * (std::sin(3.0f * x) / 3.0f + 0.5f * std::sin(5.0f * x) / 5.0f);
                // After 85% of the spacing the note falls away with a 20 ms time constant, which
                // leaves an audible gap before the next one.
                const float release = t > held ? std::exp(-(t - held) / 0.02f) : 1.0f;
                s *= Attack(t, 0.005f) * std::exp(-t / r.Decay) * release;
            }
            out[i] += s;
        }
    }
}

// A low knock with a noise burst: hits, landings, bodies falling.
void Thud(Buffer& out, const SoundRecipe& r, float noiseMix) {
    Noise noise(r.Seed);
    LowPass dull(200.0f + 3000.0f * r.Brightness);
    float phase = 0.0f;
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The glide takes two decay times, whatever the recipe's Length, so most of the drop
        // happens while the knock can still be heard.
        phase += Tau * Glide(t, r.Decay * 2.0f, r.Pitch, to) / Rate;
        float s = std::sin(phase) * std::exp(-t / r.Decay) * Attack(t, 0.001f);
        s += noiseMix * dull(noise.Next()) * std::exp(-t / (r.Decay * 0.6f)) * Attack(t, 0.0008f);
        if (r.Shimmer > 0.0f) {
            // A ring at fixed frequencies with its own 0.12 s fade, so it can outlast a knock with
            // a short Decay.
            s += r.Shimmer * 0.4f * (std::sin(Tau * 2600.0f * t) + 0.6f * std::sin(Tau * 3900.0f * t)) *
                 std::exp(-t / 0.12f) * Attack(t, 0.001f);
        }
        out[i] += s;
    }
}

// A soft "pew": a fast downward glide with a puff of air; Shimmer adds a cold ring.
void Shoot(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    BandPass air(0.8f);
    float phase = 0.0f;
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float f = Glide(t, r.Length * 0.5f, r.Pitch, to);
        phase += Tau * f / Rate;
        const float env = Attack(t, 0.002f) * std::exp(-t / r.Decay);
        float s = std::sin(phase) * env;
        s += 0.5f * air(noise.Next(), 1200.0f) * std::exp(-t / 0.02f);
        if (r.Shimmer > 0.0f) {
            // Built on the same phase, the ring follows the glide an octave and a fifth above it,
            // and trembles between 0.2 and 1.0 of its level 30 times a second.
            s += r.Shimmer * 0.35f * std::sin(3.0f * phase) * (0.6f + 0.4f * std::sin(Tau * 30.0f * t)) * env;
        }
        out[i] += s;
    }
}

// Noise through a band sweeping from Pitch to PitchEnd, swelling and fading.
void Whoosh(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    BandPass band(0.7f);
    LowPass soften(2500.0f);
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float u = std::clamp(t / r.Length, 0.0f, 1.0f);
        // The power of 0.7 moves the loudest point forward: the sine peaks where u^0.7 is 0.5, at
        // about 37% of the length. Squaring makes both ends gentler.
        const float swell = std::pow(std::sin(3.14159265f * std::pow(u, 0.7f)), 2.0f);
        out[i] += soften(band(noise.Next(), Glide(t, r.Length, r.Pitch, to))) * swell;
    }
}

// Short noise grains: footsteps on soil and grass, paper, pouring soil.
void Rustle(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    const int grains = std::max(r.Count, 1);
    for (int g = 0; g < grains; ++g) {
        // Grains start within the first 70% of the clip so that the last ones have room to fade.
        // All draw on one noise sequence, so their timing, level and texture differ.
        const std::size_t start = Frames(noise.Between(0.0f, std::max(r.Length * 0.7f, 0.0f)));
        const float amplitude = noise.Between(0.5f, 1.0f);
        LowPass low(600.0f + 5000.0f * r.Brightness);
        LowPass rumble(300.0f);
        for (std::size_t i = start; i < out.size(); ++i) {
            const float t = static_cast<float>(i - start) / Rate;
            const float env = Attack(t, 0.002f) * std::exp(-t / r.Decay);
            // Stops once the grain is inaudible. The time test is needed because the attack makes
            // env exactly 0 on the first sample, which would end every grain at once.
            if (env < 1e-4f && t > 0.01f) break;
            const float x = low(noise.Next());
            // Subtracting most of the part below 300 Hz leaves a dry, thin rustle without a thump.
            out[i] += amplitude * (x - 0.7f * rumble(x)) * env;
        }
    }
}

// A woody resonance: steps on the floor, switches.
void Knock(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    LowPass tick(3000.0f);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        float s = std::sin(Tau * r.Pitch * t) * std::exp(-t / r.Decay);
        // The ratio of 2.32 is not a whole number, so the two tones do not blend into one musical
        // note, and the upper one fades twice as fast.
        s += 0.5f * std::sin(Tau * r.Pitch * 2.32f * t) * std::exp(-t / (r.Decay * 0.5f));
        s *= Attack(t, 0.0008f);
        s += 0.5f * tick(noise.Next()) * std::exp(-t / 0.003f);
        out[i] += s;
    }
}

// A wobbling rasp: hinges and lids.
void Creak(Buffer& out, const SoundRecipe& r) {
    LowPass body(1800.0f);
    float phase = 0.0f;
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float u = std::clamp(t / r.Length, 0.0f, 1.0f);
        const float wobble = 1.0f + 0.06f * std::sin(Tau * 6.5f * t) + 0.03f * std::sin(Tau * 11.0f * t);
        phase += Tau * Glide(t, r.Length, r.Pitch, to) * wobble / Rate;
        float s = 0.0f;
        // Six harmonics at 1/h approximate a sawtooth, the buzz that the low-pass then dulls.
        for (int h = 1; h <= 6; ++h) s += std::sin(static_cast<float>(h) * phase) / static_cast<float>(h);
        const float slip = 0.6f + 0.4f * std::pow(std::sin(Tau * 16.5f * t), 2.0f);
        // The buffer ends before t reaches Length, so u stays below 1 and the sine under the root
        // does not turn negative.
        out[i] += body(s * slip) * std::sqrt(std::sin(3.14159265f * u));
    }
}

// A breaking crash: a long noisy fall with crackle and a low thump.
void Crash(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    LowPass tone(500.0f + 2500.0f * r.Brightness);
    LowPass crackleTone(4000.0f);
    float crackle = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // Noise is uniform in -1..1, so about one sample in 500 starts a new crackle. Multiplying
        // by 0.992 per sample then halves it in roughly 86 samples.
        if (noise.Next() > 0.996f) crackle = noise.Between(0.4f, 1.0f);
        crackle *= 0.992f;
        float s = tone(noise.Next()) * std::exp(-t / r.Decay) * Attack(t, 0.001f);
        s += 0.5f * crackleTone(crackle * noise.Next()) * std::exp(-t / (r.Decay * 1.5f));
        s += 0.8f * std::sin(Tau * r.Pitch * t) * std::exp(-t / 0.08f);
        out[i] += s;
    }
}

// A low, breathy voice.
void Groan(Buffer& out, const SoundRecipe& r) {
    Noise noise(r.Seed);
    BandPass formant(0.5f);
    LowPass throat(900.0f);
    LowPass breath(700.0f);
    float phase = 0.0f;
    const float to = EndPitch(r);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        const float u = std::clamp(t / r.Length, 0.0f, 1.0f);
        phase += Tau * Glide(t, r.Length, r.Pitch, to) * (1.0f + 0.03f * std::sin(Tau * 5.0f * t)) / Rate;
        float voice = 0.0f;
        for (int h = 1; h <= 8; ++h) voice += std::sin(static_cast<float>(h) * phase) / static_cast<float>(h);
        // The same buzz goes through two filters: the band at 600 Hz gives it a vowel-like colour,
        // and the low-pass keeps the body of the voice.
        float s = 0.6f * formant(voice, 600.0f) + throat(voice) * 0.5f + 0.15f * breath(noise.Next());
        out[i] += s * std::pow(std::sin(3.14159265f * u), 1.5f);
    }
}

// --- loops ---------------------------------------------------------------------------

// A frequency that fits a whole number of cycles into the loop.
float Fit(float hz, float length) { return std::max(1.0f, std::round(hz * length)) / length; }

// Adds a short sound at a sample index, wrapping past the end so loops join.
void AddWrapped(Buffer& out, std::size_t at, const Buffer& sound, float gain) {
    // In a loop of 100 samples, a sound placed at 98 puts its third sample at index 0. The loop
    // must not be empty, since its size is the divisor.
    for (std::size_t i = 0; i < sound.size(); ++i) out[(at + i) % out.size()] += gain * sound[i];
}

// Mixes the extra tail into the head so noise joins without a seam.
Buffer CrossfadeLoop(Buffer extended, std::size_t frames) {
    // The extra samples continue what was playing at the loop's end. The head starts entirely as
    // that continuation and turns into itself over the fade, so the step from the last sample back
    // to the first is the one the generator made.
    const std::size_t fade = extended.size() - frames;
    for (std::size_t i = 0; i < fade; ++i) {
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        extended[i] = extended[i] * w + extended[frames + i] * (1.0f - w);
    }
    extended.resize(frames);
    return extended;
}

Buffer Hum(const SoundRecipe& r, std::size_t frames) {
    const float length = static_cast<float>(frames) / Rate;
    Buffer extended(frames + Frames(LoopCrossfade));
    // Every tone must complete whole cycles in the loop: 440.3 Hz over 2 s is 880.6 cycles,
    // rounded to 881, giving 440.5 Hz. Tail and head then hold the same tone, and the crossfade
    // changes only the noise.
    const float f0 = Fit(r.Pitch, length);
    // Two tones this far apart swell and fade against each other exactly twice per loop.
    const float beat = 2.0f / length;
    const float tremolo = Fit(1.5f, length);
    Noise noise(r.Seed);
    LowPass hiss(800.0f);
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        float s = std::sin(Tau * f0 * t) + 0.5f * std::sin(Tau * 2.0f * f0 * t) +
                  0.3f * std::sin(Tau * (2.0f * f0 + beat) * t) + 0.2f * std::sin(Tau * 3.0f * f0 * t);
        s *= 0.8f + 0.2f * std::sin(Tau * tremolo * t);
        s += r.Brightness * 0.6f * hiss(noise.Next());
        extended[i] = s;
    }
    Buffer out = CrossfadeLoop(std::move(extended), frames);
    // Bubbles or clicks of the work on top.
    for (int b = 0; b < r.Count; ++b) {
        const float f = noise.Between(300.0f, 700.0f);
        Buffer bubble(Frames(0.05f));
        for (std::size_t i = 0; i < bubble.size(); ++i) {
            const float t = static_cast<float>(i) / Rate;
            // The sweep inside the sine raises the pitch from f to 1.4 f over the 50 ms, and the
            // half-sine envelope starts and ends the bubble at silence.
            bubble[i] = std::sin(Tau * f * (1.0f + 4.0f * t) * t) * std::sin(3.14159265f * t / 0.05f);
        }
        AddWrapped(out, Frames(noise.Between(0.0f, length)), bubble, 0.8f);
    }
    return out;
}

Buffer Motor(const SoundRecipe& r, std::size_t frames) {
    const float length = static_cast<float>(frames) / Rate;
    Buffer out(frames);
    const float firing = Fit(r.Pitch, length);
    const float whine = Fit(180.0f, length);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / Rate;
        out[i] = 0.12f * std::sin(Tau * whine * t) + 0.2f * std::sin(Tau * firing * 2.0f * t);
    }
    Noise noise(r.Seed);
    // Fit has made this product a whole number, up to float error, so the last pulse is followed
    // by the first at the usual distance.
    const int pulses = static_cast<int>(std::round(firing * length));
    Buffer pulse(Frames(0.06f));
    LowPass grit(1500.0f);
    for (std::size_t i = 0; i < pulse.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        pulse[i] = std::sin(Tau * 75.0f * t) * std::exp(-t / 0.018f) +
                   0.4f * grit(noise.Next()) * std::exp(-t / 0.006f);
    }
    for (int p = 0; p < pulses; ++p) {
        // Each position is computed from the pulse's index, not by adding up a rounded step, so
        // rounding errors do not build up along the loop.
        const std::size_t at = static_cast<std::size_t>(std::round(static_cast<float>(p) * Rate / firing));
        AddWrapped(out, at, pulse, noise.Between(0.75f, 1.0f));
    }
    return out;
}

Buffer Wind(const SoundRecipe& r, std::size_t frames) {
    const float length = static_cast<float>(frames) / Rate;
    Buffer extended(frames + Frames(LoopCrossfade));
    Noise noise(r.Seed);
    // Two stages: wind is a low rush, not hiss.
    LowPass body(400.0f);
    LowPass darker(400.0f);
    BandPass whistle(0.15f);
    const float gust = 2.0f / length;
    const float slow = 1.0f / length;
    for (std::size_t i = 0; i < extended.size(); ++i) {
        const float t = static_cast<float>(i) / Rate;
        // The two waves run two and three cycles per loop, so the swell meets itself at the seam.
        // It ranges between 0.1 and 1.0 and drives loudness and cutoffs together, making gusts
        // brighter as well as louder.
        const float swell = 0.55f + 0.3f * std::sin(Tau * gust * t) + 0.15f * std::sin(Tau * 3.0f * slow * t + 1.3f);
        body.SetCutoff(250.0f + 700.0f * r.Brightness * swell);
        darker.SetCutoff(350.0f + 900.0f * r.Brightness * swell);
        const float x = noise.Next();
        float s = darker(body(x)) * swell;
        // The narrow filter gains about 1 / 0.15, nearly 7, at its centre, hence the small factor.
        // Squaring the swell keeps the whistle for the strong gusts.
        s += 0.05f * whistle(x, 700.0f + 300.0f * std::sin(Tau * slow * t)) * swell * swell;
        extended[i] = s;
    }
    return CrossfadeLoop(std::move(extended), frames);
}

// Scatters Count groups of chirps over the loop. A Count of zero or less leaves the buffer silent,
// which Make rejects with an error.
Buffer Birds(const SoundRecipe& r, std::size_t frames) {
    const float length = static_cast<float>(frames) / Rate;
    Buffer out(frames);
    Noise noise(r.Seed);
    for (int g = 0; g < r.Count; ++g) {
        float at = noise.Between(0.0f, length);
        const float groupGain = noise.Between(0.4f, 1.0f);
        const float base = noise.Between(r.Pitch * 0.8f, r.Pitch * 1.4f);
        // Cutting off the fraction gives 2 to 5 notes.
        const int notes = static_cast<int>(noise.Between(2.0f, 5.99f));
        for (int n = 0; n < notes; ++n) {
            const float duration = noise.Between(0.05f, 0.11f);
            const float sweep = noise.Between(-0.4f, 0.4f);
            const float trill = noise.Between(25.0f, 40.0f);
            Buffer chirp(Frames(duration));
            float phase = 0.0f;
            for (std::size_t i = 0; i < chirp.size(); ++i) {
                const float u = static_cast<float>(i) / static_cast<float>(chirp.size());
                const float f = base * (1.0f + sweep * u) * (1.0f + 0.05f * std::sin(Tau * trill * u * duration));
                phase += Tau * f / Rate;
                chirp[i] = std::sin(phase) * std::pow(std::sin(3.14159265f * u), 2.0f);
            }
            // The start time may run past the loop's end as the group goes on; AddWrapped carries
            // such notes round to the beginning.
            AddWrapped(out, Frames(at), chirp, groupGain);
            at += duration + noise.Between(0.03f, 0.07f);
        }
    }
    return out;
}

Buffer Crickets(const SoundRecipe& r, std::size_t frames) {
    const float length = static_cast<float>(frames) / Rate;
    Buffer out(frames);
    Noise noise(r.Seed);
    const std::array<float, 2> carriers{r.Pitch, r.Pitch * 1.1f};
    const std::array<float, 2> periods{0.62f, 0.83f};
    for (std::size_t c = 0; c < carriers.size(); ++c) {
        const int chirps = std::max(1, static_cast<int>(std::round(length / periods[c])));
        // The period is stretched to fit whole chirps: 10 s at 0.62 gives 16 chirps of 0.625 s,
        // and at 0.83 it gives 12 of about 0.833 s. The different periods keep the two crickets
        // from chirping in step.
        const float period = length / static_cast<float>(chirps);
        const float offset = noise.Between(0.0f, period);
        for (int k = 0; k < chirps; ++k) {
            const int pulses = noise.Next() > 0.0f ? 4 : 3;
            const float gain = (c == 0 ? 1.0f : 0.6f) * noise.Between(0.8f, 1.0f);
            for (int p = 0; p < pulses; ++p) {
                Buffer pulse(Frames(0.018f));
                for (std::size_t i = 0; i < pulse.size(); ++i) {
                    const float u = static_cast<float>(i) / static_cast<float>(pulse.size());
                    pulse[i] = std::sin(Tau * carriers[c] * static_cast<float>(i) / Rate) * std::sin(3.14159265f * u);
                }
                // Pulses of 18 ms start 30 ms apart, leaving 12 ms of quiet between them.
                const float at = offset + static_cast<float>(k) * period + static_cast<float>(p) * 0.03f;
                AddWrapped(out, Frames(at), pulse, gain);
            }
        }
    }
    return out;
}

// --- assembly ------------------------------------------------------------------------

using OneShot = std::function<void(Buffer&, const SoundRecipe&)>;
using LoopMaker = std::function<Buffer(const SoundRecipe&, std::size_t)>;

// Built on first use and then shared. The transparent comparison lets callers search with a
// string_view without making a string.
const std::map<std::string, OneShot, std::less<>>& OneShots() {
    static const std::map<std::string, OneShot, std::less<>> kinds{
        {"Pop", [](Buffer& b, const SoundRecipe& r) { Tone(b, r, 0.002f, 0.3f, 2.0f, 0.4f); }},
        {"Click", [](Buffer& b, const SoundRecipe& r) { Tone(b, r, 0.0005f, 0.4f, 2.7f, 0.3f); }},
        {"Blip", [](Buffer& b, const SoundRecipe& r) { Tone(b, r, 0.006f, 0.15f, 2.0f, 0.0f); }},
        {"Chime", [](Buffer& b, const SoundRecipe& r) { Notes(b, r, true); }},
        {"Beep", [](Buffer& b, const SoundRecipe& r) { Notes(b, r, false); }},
        {"Thud", [](Buffer& b, const SoundRecipe& r) { Thud(b, r, 0.6f); }},
        {"Splat", [](Buffer& b, const SoundRecipe& r) { Thud(b, r, 1.6f); }},
        {"Shoot", Shoot},
        {"Whoosh", Whoosh},
        {"Rustle", Rustle},
        {"Knock", Knock},
        {"Creak", Creak},
        {"Crash", Crash},
        {"Groan", Groan},
    };
    return kinds;
}

const std::map<std::string, LoopMaker, std::less<>>& Loops() {
    static const std::map<std::string, LoopMaker, std::less<>> kinds{
        {"Hum", Hum}, {"Motor", Motor}, {"Wind", Wind}, {"Birds", Birds}, {"Crickets", Crickets},
    };
    return kinds;
}

void CheckLength(const std::string& name, float length) {
    // Written as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(length >= MinLength && length <= MaxLength)) {
        throw Engine::ArgumentError("Sound '" + name + "': the length must be within 0.01..30 s");
    }
}

// The un-normalised samples of a one-shot recipe with its layers.
Buffer Render(const std::string& name, const SoundRecipe& recipe) {
    // With layers, the recipe's own kind and tone settings are ignored and the mix lasts until the
    // latest layer ends. Layers may have layers themselves, but a loop kind among them is refused
    // as unknown, since only the one-shot table is searched.
    if (!recipe.Layers.empty()) {
        float length = 0.0f;
        for (const SoundRecipe& layer : recipe.Layers) length = std::max(length, layer.Delay + layer.Length);
        CheckLength(name, length);
        Buffer mix(Frames(length));
        for (const SoundRecipe& layer : recipe.Layers) {
            Buffer part = Render(name, layer);
            float peak = 0.0f;
            for (float s : part) peak = std::max(peak, std::fabs(s));
            if (peak <= 0.0f) continue;
            const std::size_t start = Frames(std::max(layer.Delay, 0.0f));
            for (std::size_t i = 0; i < part.size() && start + i < mix.size(); ++i) {
                // Each layer is first brought to a peak of 1, so Gain sets the balance between
                // layers however loud their kinds come out. Silent layers were skipped above to
                // avoid dividing by zero.
                mix[start + i] += part[i] / peak * layer.Gain;
            }
        }
        return mix;
    }
    CheckLength(name, recipe.Length);
    const auto kind = OneShots().find(recipe.Synth);
    if (kind == OneShots().end()) {
        throw Engine::ArgumentError("Sound '" + name + "': unknown kind '" + recipe.Synth + "'");
    }
    SoundRecipe safe = recipe;
    // The makers divide by Decay, so it must stay above zero; Pitch is kept under half the sample
    // rate, beyond which a tone would fold back as a wrong one.
    safe.Decay = std::max(safe.Decay, 0.001f);
    safe.Pitch = std::clamp(safe.Pitch, 10.0f, Rate * 0.45f);
    Buffer out(Frames(recipe.Length));
    kind->second(out, safe);
    return out;
}

void SoftenEdges(Buffer& samples) {
    // Each fade covers at most half the clip, so the two never overlap in very short sounds. The
    // first and last samples become 0, which prevents a click at either end.
    const std::size_t in = std::min(samples.size() / 2, Frames(0.0015f));
    const std::size_t out = std::min(samples.size() / 2, Frames(0.01f));
    for (std::size_t i = 0; i < in; ++i) samples[i] *= static_cast<float>(i) / static_cast<float>(in);
    for (std::size_t i = 0; i < out; ++i) samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

} // namespace

bool SoundSynthesizer::IsKnownKind(std::string_view kind) {
    return OneShots().find(kind) != OneShots().end() || IsLoopKind(kind);
}

bool SoundSynthesizer::IsLoopKind(std::string_view kind) { return Loops().find(kind) != Loops().end(); }

std::shared_ptr<Engine::AudioClip> SoundSynthesizer::Make(const std::string& name, const SoundRecipe& recipe) {
    Buffer samples;
    // A recipe with layers is rendered as a one-shot even when its own kind names a loop.
    if (const auto loop = Loops().find(recipe.Synth); loop != Loops().end() && recipe.Layers.empty()) {
        CheckLength(name, recipe.Length);
        SoundRecipe safe = recipe;
        safe.Pitch = std::clamp(safe.Pitch, 1.0f, Rate * 0.45f);
        samples = loop->second(safe, Frames(recipe.Length));
        // A loop plays for minutes: no offset for the speaker to hold.
        double mean = 0.0;
        for (float v : samples) mean += v;
        mean /= static_cast<double>(std::max<std::size_t>(samples.size(), 1));
        // Must come before the peak is measured, because shifting the samples changes the peak.
        for (float& v : samples) v -= static_cast<float>(mean);
    } else {
        samples = Render(name, recipe);
        SoftenEdges(samples);
    }
    float peak = 0.0f;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    // The scale below divides by the peak, so one that is almost zero or infinite is refused here.
    if (!(peak > 1e-6f) || !std::isfinite(peak)) {
        throw Engine::ArgumentError("Sound '" + name + "' is silent");
    }
    const float scale = Peak / peak;
    for (float& s : samples) s *= scale;
    return Engine::AudioClip::Create(name, 1, SampleRate, std::move(samples));
}

} // namespace Runtime::Audio
