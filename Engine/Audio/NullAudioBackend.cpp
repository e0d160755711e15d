/*
 * Simulates playback by moving a position in seconds along each voice's clip. A voice counts as
 * playing exactly as long as it is in voices_; Stop and reaching the end both erase it, after
 * which lookups by its id give null.
 */
#include "Engine/Audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioClip.h"

namespace Engine {

NullAudioBackend::NullAudioBackend(int maxVoices) : maxVoices_(std::max(1, maxVoices)) {}

AudioVoiceId NullAudioBackend::Start(const AudioVoiceParams& params) {
    // Advance reads the clip without a null check, so no voice may be stored without one;
    // parameters given to Update must keep to this too.
    if (!params.Clip || static_cast<int>(voices_.size()) >= maxVoices_) return 0;
    NullAudioVoice voice;
    // Ids count up and are not reused, so an old id cannot reach a newer voice.
    voice.Id = nextId_++;
    voice.Params = params;
    voices_.push_back(std::move(voice));
    return voices_.back().Id;
}

void NullAudioBackend::Update(AudioVoiceId voice, const AudioVoiceParams& params) {
    for (auto& v : voices_) {
        if (v.Id == voice) v.Params = params;
    }
}

void NullAudioBackend::Stop(AudioVoiceId voice) {
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(), [&](const NullAudioVoice& v) { return v.Id == voice; }),
                  voices_.end());
}

bool NullAudioBackend::IsPlaying(AudioVoiceId voice) const { return Voice(voice) != nullptr; }

void NullAudioBackend::Advance(float unscaledDeltaSeconds) {
    // A negative frame time counts as 0, so positions do not run backwards.
    const double dt = std::max(0.0f, unscaledDeltaSeconds);
    for (auto& v : voices_) {
        if (!v.Params.Paused) v.Position += dt * v.Params.Pitch;
    }
    voices_.erase(std::remove_if(voices_.begin(), voices_.end(),
                                 [](NullAudioVoice& v) {
                                     const double length = v.Params.Clip->Length();
                                     if (v.Params.Loop) {
                                         // The remainder carries the overshoot into the next
                                         // round: position 2.3 in a 2-second clip becomes 0.3. An
                                         // empty clip is skipped because fmod by 0 gives NaN.
                                         if (length > 0.0) v.Position = std::fmod(v.Position, length);
                                         return false;
                                     }
                                     return v.Position >= length;
                                 }),
                  voices_.end());
}

// The pointer refers into the vector, so it may dangle once a voice is started or removed.
const NullAudioVoice* NullAudioBackend::Voice(AudioVoiceId voice) const {
    for (const auto& v : voices_) {
        if (v.Id == voice) return &v;
    }
    return nullptr;
}

const NullAudioVoice* NullAudioBackend::FindByName(std::string_view name) const {
    for (const auto& v : voices_) {
        if (v.Params.Name == name) return &v;
    }
    return nullptr;
}

} // namespace Engine
