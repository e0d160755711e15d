#pragma once
#ifndef GARDEN_BACKEND_OPENAL
#error "Engine/Backends/OpenAL is for the app and the tests that link garden_backend_openal"
#endif
#include <memory>
#include <string>

#include "Engine/Audio/IAudioBackend.h"

namespace Engine {

// Sound through OpenAL Soft. Clips are uploaded once as 16-bit buffers (more than two
// channels are mixed down to mono) and shared by the voices that play them. Gains
// arrive final from the audio system, so OpenAL's own distance model and Doppler are
// off; spatial voices are only panned. The low-pass filter is an EFX low-pass on the
// voice's direct path, its GAINHF set from the cutoff (see AudioLowPassFilter); a device
// without EFX plays unfiltered and says so once.
class OpenALAudioBackend final : public IAudioBackend {
public:
    // Opens the named device, or the default one when the name is empty. Throws IoError
    // naming the device when it cannot be opened.
    explicit OpenALAudioBackend(const std::string& deviceName = {});
    ~OpenALAudioBackend() override;
    OpenALAudioBackend(const OpenALAudioBackend&) = delete;
    OpenALAudioBackend& operator=(const OpenALAudioBackend&) = delete;

    // The device backend, or, when no device opens, a logged warning and the null backend.
    static std::shared_ptr<IAudioBackend> CreateOrNull(const std::string& deviceName = {});

    std::string_view Name() const override { return "OpenAL"; }
    int MaxVoices() const override;
    AudioVoiceId Start(const AudioVoiceParams& params) override;
    void Update(AudioVoiceId voice, const AudioVoiceParams& params) override;
    void Stop(AudioVoiceId voice) override;
    bool IsPlaying(AudioVoiceId voice) const override;
    void SetListener(const AudioListenerPose& pose) override;
    void Advance(float unscaledDeltaSeconds) override;

    const std::string& DeviceName() const;
    bool HasLowPassFilters() const;

    // The state of the OpenAL source behind a voice, as the device reports it.
    enum class SourceState { None, Initial, Playing, Paused, Stopped };
    SourceState DeviceState(AudioVoiceId voice) const;
    // The GAINHF last given to the voice's filter; 1 when its filter is off.
    float DeviceGainHF(AudioVoiceId voice) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Engine
