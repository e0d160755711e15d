/*
 * Decides which sources sound on which backend voices and refreshes them once per frame. Play
 * drops the source's old voice, makes room if the backend is full, starts a new voice and records
 * it in voices_. The frame hook then runs Update, which sends the listener pose, advances the
 * backend, drops finished voices and passes fresh parameters to the others. Entries in voices_
 * stay in start order, and an entry and its backend voice must be removed together.
 */
#include "Engine/Audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioLowPassFilter.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Audio/NullAudioBackend.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"

namespace Engine {
AudioSystem::AudioSystem(std::shared_ptr<IAudioBackend> backend) : backend_(std::move(backend)) {
    if (!backend_) throw ArgumentNullError("backend");
}

AudioSystem::~AudioSystem() {
    StopAll();
    // The hook calls through a raw pointer to this object, so it must not outlive it. host_ is
    // null for a system that was constructed without Create.
    if (host_) host_->RemoveFrameHook(hook_);
}

AudioSystem& AudioSystem::Of(Host& host) {
    if (AudioSystem* existing = Find(host)) return *existing;
    return Create(host, std::make_shared<NullAudioBackend>());
}

AudioSystem* AudioSystem::Find(const Host& host) { return host.Find<AudioSystem>(); }

AudioSystem& AudioSystem::Install(Host& host, std::shared_ptr<IAudioBackend> backend) {
    if (!backend) throw ArgumentNullError("backend");
    if (AudioSystem* existing = Find(host)) {
        // The backend is swapped inside the existing object, so references to the system and its
        // registered listeners stay valid.
        existing->SetBackend(std::move(backend));
        return *existing;
    }
    return Create(host, std::move(backend));
}

AudioSystem& AudioSystem::Create(Host& host, std::shared_ptr<IAudioBackend> backend) {
    auto system = std::make_shared<AudioSystem>(std::move(backend));
    AudioSystem* raw = system.get();
    host.Provide<AudioSystem>(system);
    raw->host_ = &host;
    // The lambda holds a raw pointer on purpose of lifetime: a shared one would keep the system
    // alive through its own hook, which only the destructor removes.
    raw->hook_ = host.AddFrameHook(FramePhase::PostLateUpdate, [raw] { raw->Update(Time::UnscaledDeltaTime()); });
    return *raw;
}

void AudioSystem::SetBackend(std::shared_ptr<IAudioBackend> backend) {
    // Voice ids belong to the backend that issued them, so the voices have to be stopped before
    // backend_ is replaced.
    StopAll();
    backend_ = std::move(backend);
}

void AudioSystem::StopAll() {
    for (const Voice& voice : voices_) backend_->Stop(voice.Id);
    voices_.clear();
}

float AudioSystem::LinearRolloff(float distance, float minDistance, float maxDistance) {
    // The negated test makes a NaN distance return 1 as well. With min 1 and max 500, a distance
    // of 250.5 gives 1 - 249.5 / 499 = 0.5. If max is not above min, a distance past min already
    // meets the next check, so the division by zero or a negative span is not reached.
    if (!(distance > minDistance)) return 1.0f;
    if (distance >= maxDistance) return 0.0f;
    return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
}

AudioListener* AudioSystem::Listener() const {
    for (const auto& ref : listeners_) {
        AudioListener* listener = ref.GetLive();
        if (listener && listener->IsActiveAndEnabled()) return listener;
    }
    return nullptr;
}

void AudioSystem::Register(AudioListener& listener) {
    // Removing first keeps one entry per listener and puts a re-enabled one at the end, behind
    // those enabled before it.
    Unregister(listener);
    listeners_.emplace_back(listener);
}

void AudioSystem::Unregister(AudioListener& listener) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const WeakRef<AudioListener>& ref) {
                                        // Entries whose reference has become null are swept out
                                        // along the way.
                                        return !ref.Get() || ref.Get() == &listener;
                                    }),
                     listeners_.end());
}

std::vector<AudioSystem::Voice>::iterator AudioSystem::FindVoice(const AudioSource& source) {
    return std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.Source.Get() == &source; });
}

std::vector<AudioSystem::Voice>::const_iterator AudioSystem::FindVoice(const AudioSource& source) const {
    return std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.Source.Get() == &source; });
}

AudioVoiceId AudioSystem::VoiceOf(const AudioSource& source) const {
    const auto it = FindVoice(source);
    return it == voices_.end() ? 0 : it->Id;
}

AudioVoiceParams AudioSystem::ParamsFor(const AudioSource& source, const AudioListener* listener) const {
    AudioVoiceParams params;
    params.Clip = source.Clip();
    params.Name = source.GetGameObject().Name();
    params.Pitch = source.Pitch();
    params.Loop = source.Loop();
    // Panning is either on or off: a blend of 0.1 already marks the voice as spatial, and only the
    // gain below follows the size of the blend.
    params.Spatial = source.SpatialBlend() > 0.0f;
    params.Position = source.GetTransform().Position();
    params.Priority = source.Priority();
    params.Paused = AudioListener::Pause() && !source.IgnoreListenerPause();
    if (listener) {
        const float distance = glm::distance(listener->GetTransform().Position(), params.Position);
        const float rolloff = LinearRolloff(distance, source.MinDistance(), source.MaxDistance());
        const float blend = source.SpatialBlend();
        // Blend 0 ignores distance and blend 1 uses the rolloff alone. With blend 0.5 and rolloff
        // 0.5 the last factor is 0.5 + 0.25 = 0.75.
        params.Gain = AudioListener::Volume() * source.Volume() * ((1.0f - blend) + blend * rolloff);
    } else {
        // Nobody to hear it: it runs on, silently.
        params.Gain = 0.0f;
    }
    if (const AudioLowPassFilter* filter = source.GetComponent<AudioLowPassFilter>();
        filter && filter->IsActiveAndEnabled()) {
        params.LowPassEnabled = true;
        params.LowPassCutoffHz = filter->CutoffFrequency();
        params.LowPassGainHF = AudioLowPassFilter::HighFrequencyGain(filter->CutoffFrequency());
    }
    return params;
}

// Tries the cheapest way first: a free slot, then voices that are already finished, and only then
// a sound that is still playing. On false, the voices still playing are left alone.
bool AudioSystem::MakeRoomFor(const AudioSource& source) {
    if (ActiveVoiceCount() < backend_->MaxVoices()) return true;
    // Clips that ended since the last frame free their voices now.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.Source.GetLive() && backend_->IsPlaying(v.Id)) return false;
        backend_->Stop(v.Id);
        return true;
    });
    if (ActiveVoiceCount() < backend_->MaxVoices()) return true;
    auto victim = voices_.end();
    // Starting from the new source's own number means an equal one cannot be replaced. For a new
    // 128 against playing 200, 128 and 200, the first 200 goes; against 128 and 100 nothing
    // qualifies.
    int victimPriority = source.Priority();
    for (auto it = voices_.begin(); it != voices_.end(); ++it) {
        const AudioSource* other = it->Source.GetLive();
        // 257 is one above the largest priority a source can be given, so a voice without a live
        // source ranks as least important.
        const int priority = other ? other->Priority() : 257;
        // Strictly less important only; voices are in start order, so among equals the oldest goes.
        if (priority > victimPriority) {
            victim = it;
            victimPriority = priority;
        }
    }
    if (victim == voices_.end()) return false;
    backend_->Stop(victim->Id);
    voices_.erase(victim);
    return true;
}

void AudioSystem::Play(AudioSource& source) {
    // Stopping first turns a repeated Play into a restart that reuses the source's own slot
    // instead of pushing out another sound. It also keeps one voice per source, which FindVoice
    // relies on when it returns the first match.
    Stop(source);
    if (!MakeRoomFor(source)) {
        Log::Warning("AudioSource " + source.Describe() + " was not played: all " +
                     std::to_string(backend_->MaxVoices()) + " voices hold sounds at least as important");
        return;
    }
    const AudioVoiceId id = backend_->Start(ParamsFor(source, Listener()));
    // A failed start is not recorded, but a less important voice may already have been given up
    // for it.
    if (id == 0) {
        Log::Warning("AudioSource " + source.Describe() + " could not be started on the " +
                     std::string(backend_->Name()) + " sound output");
        return;
    }
    voices_.push_back({WeakRef<AudioSource>(source), id});
}

void AudioSystem::Stop(AudioSource& source) {
    const auto it = FindVoice(source);
    if (it == voices_.end()) return;
    backend_->Stop(it->Id);
    voices_.erase(it);
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    const auto it = FindVoice(source);
    // Both tests are needed: a clip that has ended in the backend keeps its entry here until
    // Update or MakeRoomFor clears it.
    return it != voices_.end() && backend_->IsPlaying(it->Id);
}

void AudioSystem::Update(float unscaledDeltaSeconds) {
    const AudioListener* listener = Listener();
    if (listener) {
        const Transform& t = listener->GetTransform();
        backend_->SetListener({t.Position(), t.Forward(), t.Up()});
        // Clearing the flag here gives one warning for each stretch without a listener, not one
        // per frame.
        warnedNoListener_ = false;
    } else if (!voices_.empty() && !warnedNoListener_) {
        warnedNoListener_ = true;
        Log::Warning("No active AudioListener: sounds play silently until one is enabled");
    }
    // Advancing before the loop lets clips that end in this frame be dropped below rather than
    // updated once more.
    backend_->Advance(unscaledDeltaSeconds);
    for (auto it = voices_.begin(); it != voices_.end();) {
        const AudioSource* source = it->Source.GetLive();
        if (!source || !backend_->IsPlaying(it->Id)) {
            backend_->Stop(it->Id);
            it = voices_.erase(it);
            continue;
        }
        backend_->Update(it->Id, ParamsFor(*source, listener));
        ++it;
    }
}

} // namespace Engine
