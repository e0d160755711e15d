#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "Engine/Audio/IAudioBackend.h"
#include "Engine/Scene/Object.h"

namespace Engine {

class AudioListener;
class AudioSource;
class Host;

// The sound of one host: which sources play on which backend voice, the listener, and
// the per-frame update (after late update) that moves voices with their objects and
// applies volume, fall-off, the listener pause and filters.
class AudioSystem {
public:
    explicit AudioSystem(std::shared_ptr<IAudioBackend> backend);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The host's audio system; on a host where nothing installed one, a silent one on the
    // null backend. The app installs the device it picked before the first scene.
    static AudioSystem& Of(Host& host);
    // Null until something made it.
    static AudioSystem* Find(const Host& host);
    // Puts this backend under the host's audio system (stopping whatever played).
    static AudioSystem& Install(Host& host, std::shared_ptr<IAudioBackend> backend);

    IAudioBackend& Backend() const { return *backend_; }
    // The first active and enabled listener, null when there is none.
    AudioListener* Listener() const;

    // One frame: listener, clip ends, and every playing source's settings.
    void Update(float unscaledDeltaSeconds);

    int ActiveVoiceCount() const { return static_cast<int>(voices_.size()); }
    // The backend voice the source plays on, 0 when it does not play.
    AudioVoiceId VoiceOf(const AudioSource& source) const;

    // 1 up to minDistance, 0 from maxDistance, linear between.
    static float LinearRolloff(float distance, float minDistance, float maxDistance);

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Voice {
        WeakRef<AudioSource> Source;
        AudioVoiceId Id = 0;
    };

    void Play(AudioSource& source);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    void Register(AudioListener& listener);
    void Unregister(AudioListener& listener);
    static AudioSystem& Create(Host& host, std::shared_ptr<IAudioBackend> backend);
    void SetBackend(std::shared_ptr<IAudioBackend> backend);
    void StopAll();
    AudioVoiceParams ParamsFor(const AudioSource& source, const AudioListener* listener) const;
    std::vector<Voice>::iterator FindVoice(const AudioSource& source);
    std::vector<Voice>::const_iterator FindVoice(const AudioSource& source) const;
    bool MakeRoomFor(const AudioSource& source);

    std::shared_ptr<IAudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<WeakRef<AudioListener>> listeners_;
    bool warnedNoListener_ = false;
    Host* host_ = nullptr;
    std::uint64_t hook_ = 0;
};

} // namespace Engine
