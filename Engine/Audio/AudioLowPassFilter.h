#pragma once
#include "Engine/Scene/Component.h"

namespace Engine {

// A low-pass filter on the audio source of the same object. The component's enabled
// flag switches it; while off the source sounds unfiltered.
//
// The cutoff is mapped onto OpenAL EFX's low-pass filter, which is a high shelf: it keeps
// the low band and scales everything above 5 kHz by GAINHF. GAINHF is the response of a
// second-order (Butterworth) low-pass at that 5 kHz reference, normalised so that the
// fully open cutoff of 22 kHz gives exactly 1.
class AudioLowPassFilter final : public Component {
public:
    static constexpr float ReferenceHz = 5000.0f;
    static constexpr float MinCutoffHz = 10.0f;
    static constexpr float MaxCutoffHz = 22000.0f;

    float CutoffFrequency() const { return cutoff_; }
    // Clamped to 10..22000 Hz.
    void SetCutoffFrequency(float hz);

    // The EFX high-frequency gain (0..1) for a cutoff in Hz.
    static float HighFrequencyGain(float cutoffHz);

private:
    float cutoff_ = MaxCutoffHz;
};

} // namespace Engine
