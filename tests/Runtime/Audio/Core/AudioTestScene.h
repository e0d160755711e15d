/*
 * Gives audio tests a host, a listener scene, generated tones and helpers to boot the service and
 * move time on. A test fills the catalogue with Add, calls Boot, then drives frames through
 * Advance and inspects voices. The audio facade, mix, listener and time scale are static, so they
 * are reset on both construction and destruction.
 */
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Content/LoadHooks.h"
#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/Core/SoundEvent.h"

// A clip of a steady tone, long enough to stay busy unless a test lets it end.
inline std::shared_ptr<const Engine::AudioClip> ToneClip(const std::string& name, float seconds = 5.0f,
                                                         float hz = 440.0f) {
    const int rate = 8000;
    // The default five seconds at 8000 samples per second make 40000 mono samples.
    std::vector<float> samples(static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(6.2831853f * hz * i / rate);
    return Engine::AudioClip::Create(name, 1, rate, std::move(samples));
}

// A headless host (null sound output) with a scene holding the listener at the origin,
// and a catalogue the test fills before it boots the service.
class AudioTestScene {
public:
    static constexpr float Frame = 1.0f / 60.0f;

    AudioTestScene() {
        ResetStatics();
        // The callback runs on each load of "Garden", so ears is pointed at the new listener
        // whenever the scene is loaded again.
        host.Scenes().Register("Garden", [this](Engine::Scene& scene) {
            ears = &scene.CreateGameObject("Ears").AddComponent<Engine::AudioListener>();
        });
        host.Scenes().LoadScene("Garden");
    }
    ~AudioTestScene() { ResetStatics(); }

    static void ResetStatics() {
        Runtime::Audio::GameAudio::Reset();
        Runtime::Audio::GameAudioMix::Reset();
        Engine::AudioListener::ResetStatics();
        Engine::Time::SetTimeScale(1.0f);
    }

    // The catalogue shares ownership of the event, so the returned reference stays good while the
    // entry remains, and a test can adjust its fields.
    Runtime::Audio::SoundEvent& Add(const std::string& id, int clips = 1, float seconds = 5.0f) {
        auto e = std::make_shared<Runtime::Audio::SoundEvent>();
        e->Id = id;
        // Each clip gets its own name and pitch, so variants can be told apart: three clips for
        // "a" are "a/0" at 300 Hz, "a/1" at 400 Hz and "a/2" at 500 Hz.
        for (int i = 0; i < clips; ++i) e->Clips.push_back(ToneClip(id + "/" + std::to_string(i), seconds, 300.0f + 100.0f * i));
        catalog->Events.push_back(e);
        return *e;
    }

    // Boots the service the way the load hook does and lets the scene-load guard pass.
    Runtime::Audio::GameAudioService& Boot() {
        // The service sits in the persistent scene, so loading another scene does not take it
        // away.
        Engine::GameObject& object = host.Scenes().PersistentScene().CreateGameObject("Game Audio");
        service = &object.AddComponent<Runtime::Audio::GameAudioService>();
        service->Initialize(catalog, Content::AudioPlatformOf(host));
        Advance(0.4f);
        return *service;
    }

    // What the load hook does: the catalogue from the host's resources.
    void BootFromResources() {
        // This leaves the service member unset; a test must assign it from GameAudio::Service()
        // before using LoopOf or BusyOneShots.
        Runtime::Audio::GameAudio::Boot(host.Find<Engine::IResources>(), host.Find<Engine::AssetTypeRegistry>(),
                                        Content::AudioPlatformOf(host));
    }

    void Advance(float seconds) {
        // Rounding keeps a float error from losing a frame: 0.4 seconds is 24 frames, even if the
        // division lands just under 24.
        const int frames = static_cast<int>(std::round(seconds / Frame));
        for (int i = 0; i < frames; ++i) host.Step(Frame);
    }

    Engine::Transform& Owner(const std::string& name, glm::vec3 at = {0, 0, 0}) {
        Engine::Transform& t = host.Scenes().ActiveScene()->CreateGameObject(name).GetTransform();
        t.SetPosition(at);
        return t;
    }

    // Needs a booted service. Voices without an event are skipped, and null means that no loop
    // with this id is held.
    const Runtime::Audio::GameAudioService::Voice* LoopOf(const std::string& id) const {
        for (const auto& v : service->LoopVoices()) {
            if (v.Event && v.Event->Id == id) return &v;
        }
        return nullptr;
    }

    int BusyOneShots() const { return service->ActiveOneShots(); }

    Engine::Host host;
    Engine::AudioListener* ears = nullptr;
    std::shared_ptr<Runtime::Audio::GameAudioCatalog> catalog = std::make_shared<Runtime::Audio::GameAudioCatalog>();
    Runtime::Audio::GameAudioService* service = nullptr;
};
