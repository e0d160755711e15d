/*
 * Stores a clamped cutoff and converts cutoffs to the high-frequency gain that AudioSystem passes
 * to the backend.
 */
#include "Engine/Audio/AudioLowPassFilter.h"

#include <algorithm>
#include <cmath>

#include "Engine/Core/Maths.h"

namespace Engine {
namespace {

float ClampCutoff(float hz) {
    return Math::ClampOr(hz, AudioLowPassFilter::MinCutoffHz, AudioLowPassFilter::MaxCutoffHz,
                         AudioLowPassFilter::MaxCutoffHz);
}

double ButterworthAtReference(double cutoff) {
    const double ratio = AudioLowPassFilter::ReferenceHz / cutoff;
    return 1.0 / std::sqrt(1.0 + ratio * ratio * ratio * ratio);
}

} // namespace

void AudioLowPassFilter::SetCutoffFrequency(float hz) { cutoff_ = ClampCutoff(hz); }

float AudioLowPassFilter::HighFrequencyGain(float cutoffHz) {
    // Dividing by the fully open response normalises the result: a 5000 Hz cutoff has ratio 1, so
    // it gives 0.7071 / 0.9987, about 0.708.
    const double open = ButterworthAtReference(MaxCutoffHz);
    const double gain = ButterworthAtReference(ClampCutoff(cutoffHz)) / open;
    return static_cast<float>(std::clamp(gain, 0.0, 1.0));
}

} // namespace Engine
