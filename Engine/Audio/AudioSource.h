#pragma once
#include <memory>

#include "Engine/Scene/Component.h"

namespace Engine {

class AudioClip;

// A sound in the world, heard from the audio system's listener. Fall-off is linear: full
// volume up to MinDistance, silent from MaxDistance. SpatialBlend mixes between 2D (0: no
// fall-off, not panned) and 3D (1). The engine applies no Doppler shift. A low-pass filter
// comes from an AudioLowPassFilter on the same object. Settings changed while playing
// apply from the next frame.
class AudioSource final : public Component {
public:
    const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
    // Changing the clip stops what plays.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    float Volume() const { return volume_; }
    void SetVolume(float volume); // 0..1
    float Pitch() const { return pitch_; }
    void SetPitch(float pitch); // 0.01..3; it also scales the play time
    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    float SpatialBlend() const { return spatialBlend_; }
    void SetSpatialBlend(float blend); // 0..1
    float MinDistance() const { return minDistance_; }
    void SetMinDistance(float distance); // 0 or more
    float MaxDistance() const { return maxDistance_; }
    void SetMaxDistance(float distance); // 0 or more
    // 0 (most important) .. 256; when every voice is taken, a new sound replaces the least
    // important playing one whose number is strictly larger than its own, else it is not heard.
    int Priority() const { return priority_; }
    void SetPriority(int priority);
    bool IgnoreListenerPause() const { return ignoreListenerPause_; }
    void SetIgnoreListenerPause(bool ignore) { ignoreListenerPause_ = ignore; }
    // Plays when the component is enabled. Off by default.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from its start (restarting it when already playing). Without a clip,
    // or while the component or its object is off, logs a warning naming the source and
    // does nothing.
    void Play();
    void Stop();
    // True from Play until Stop or the clip's end; true while held by the listener pause.
    bool IsPlaying() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    int priority_ = 128;
    bool ignoreListenerPause_ = false;
    bool playOnAwake_ = false;
};

} // namespace Engine
