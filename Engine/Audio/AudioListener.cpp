/*
 * Keeps the master volume and pause flag as process-wide values shared by all listeners, and
 * enters or removes each listener in the current host's audio system.
 */
#include "Engine/Audio/AudioListener.h"

#include <algorithm>
#include <cmath>

#include "Engine/Audio/AudioSystem.h"
#include "Engine/Core/Maths.h"
#include "Engine/Host.h"

namespace Engine {
namespace {
float masterVolume = 1.0f;
bool listenerPaused = false;
} // namespace

float AudioListener::Volume() { return masterVolume; }

void AudioListener::SetVolume(float volume) {
    masterVolume = Math::Clamp01(volume);
}

bool AudioListener::Pause() { return listenerPaused; }
void AudioListener::SetPause(bool paused) { listenerPaused = paused; }

void AudioListener::ResetStatics() {
    masterVolume = 1.0f;
    listenerPaused = false;
}

void AudioListener::OnEnable() {
    if (Host::HasCurrent()) AudioSystem::Of(Host::Current()).Register(*this);
}

void AudioListener::OnDisable() {
    if (!Host::HasCurrent()) return;
    // Find, unlike the Of used when enabling, does not create an audio system just to unregister
    // from it.
    if (AudioSystem* system = AudioSystem::Find(Host::Current())) system->Unregister(*this);
}

} // namespace Engine
