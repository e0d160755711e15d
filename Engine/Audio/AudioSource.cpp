/*
 * Holds the settings of one sound and forwards play, stop and playing queries to the current
 * host's AudioSystem, which keeps the voices. Most setters only store a value, which a sounding
 * voice picks up when the system next rebuilds its parameters. Play may bring an audio system into
 * being, while Stop and IsPlaying only look for an existing one.
 */
#include "Engine/Audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/Maths.h"
#include "Engine/Host.h"

namespace Engine {
namespace {

AudioSystem* RunningSystem() { return Host::HasCurrent() ? AudioSystem::Find(Host::Current()) : nullptr; }

} // namespace

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    // Setting the same clip again returns before Stop, so it does not interrupt the sound.
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) { volume_ = Math::ClampOr(volume, 0.0f, 1.0f, 0.0f); }
void AudioSource::SetPitch(float pitch) { pitch_ = Math::ClampOr(pitch, 0.01f, 3.0f, 1.0f); }
void AudioSource::SetSpatialBlend(float blend) { spatialBlend_ = Math::ClampOr(blend, 0.0f, 1.0f, 0.0f); }
void AudioSource::SetMinDistance(float distance) { minDistance_ = Math::ClampOr(distance, 0.0f, 1e30f, 0.0f); }
void AudioSource::SetMaxDistance(float distance) { maxDistance_ = Math::ClampOr(distance, 0.0f, 1e30f, 0.0f); }
void AudioSource::SetPriority(int priority) { priority_ = std::clamp(priority, 0, 256); }

void AudioSource::Play() {
    if (!clip_) {
        Log::Warning("AudioSource " + Describe() + " has no clip to play");
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource " + Describe() + " cannot play while it or its object is off");
        return;
    }
    if (!Host::HasCurrent()) {
        Log::Warning("AudioSource " + Describe() + " cannot play without a running engine");
        return;
    }
    AudioSystem::Of(Host::Current()).Play(*this);
}

void AudioSource::Stop() {
    if (AudioSystem* system = RunningSystem()) system->Stop(*this);
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = RunningSystem();
    return system && system->IsPlaying(*this);
}

void AudioSource::OnEnable() {
    // The clip is tested here so that enabling a source without one does not log Play's warning.
    if (playOnAwake_ && clip_) Play();
}

// Disabling drops the voice and its place in the clip. Enabling again starts from the beginning,
// and only with play on awake set.
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

} // namespace Engine
