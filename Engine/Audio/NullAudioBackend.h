#pragma once
#include <string_view>
#include <vector>

#include "Engine/Audio/IAudioBackend.h"

namespace Engine {

// One voice as the null backend holds it.
struct NullAudioVoice {
    AudioVoiceId Id = 0;
    AudioVoiceParams Params;
    // Seconds into the clip.
    double Position = 0.0;
};

// Sound output without a device: keeps the bookkeeping (what plays, at what gain, pitch
// and filter) and runs the clips' play time on the frame clock, so a one-shot ends after
// its length divided by its pitch. Headless runs and tests use it.
class NullAudioBackend final : public IAudioBackend {
public:
    explicit NullAudioBackend(int maxVoices = 256);

    std::string_view Name() const override { return "null"; }
    int MaxVoices() const override { return maxVoices_; }
    AudioVoiceId Start(const AudioVoiceParams& params) override;
    void Update(AudioVoiceId voice, const AudioVoiceParams& params) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetListener(const AudioListenerPose& pose) override { listener_ = pose; }
    void Advance(float unscaledDeltaSeconds) override;

    // Voices still playing, in start order.
    const std::vector<NullAudioVoice>& Voices() const { return voices_; }
    const NullAudioVoice* Voice(AudioVoiceId voice) const;
    // The first playing voice with this name.
    const NullAudioVoice* FindByName(std::string_view name) const;
    const AudioListenerPose& Listener() const { return listener_; }

private:
    int maxVoices_;
    AudioVoiceId nextId_ = 1;
    std::vector<NullAudioVoice> voices_;
    AudioListenerPose listener_;
};

} // namespace Engine
