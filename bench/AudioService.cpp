// What the audio service costs per frame with every voice taken: 24 one-shots and 16
// loops (half of them ambience, muffled indoors) while the listener stands in a house.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Audio/AudioClip.h"
#include "Engine/Audio/AudioListener.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioCatalog.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Audio/Core/SoundEvent.h"

namespace {

using namespace Runtime::Audio;

// The tone is 8000 * 60 = 480,000 samples, one minute at 8 kHz, so a voice started during set-up
// is still far from the clip's end when the timing begins. A step of 0.2 radians a sample gives
// about 255 Hz.
std::shared_ptr<const Engine::AudioClip> LongTone() {
    std::vector<float> samples(8000 * 60);
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.3f * std::sin(0.2f * static_cast<float>(i));
    return Engine::AudioClip::Create("tone", 1, 8000, std::move(samples));
}

// Both clip entries share one buffer, so whichever is picked sounds the same. The zero cooldown
// matters to the shots, since four plays of one id are made below without a frame between them.
std::shared_ptr<SoundEvent> Event(const std::string& id, const std::shared_ptr<const Engine::AudioClip>& clip) {
    auto e = std::make_shared<SoundEvent>();
    e->Id = id;
    e->Clips = {clip, clip};
    e->Cooldown = 0.0f;
    return e;
}

void AudioServiceUpdateAllVoicesBusy(benchmark::State& state) {
    // These resets are static calls: the benchmark library may run this function several times in
    // one process to settle the iteration count, and each run has to start without the last one's
    // audio state.
    GameAudio::Reset();
    GameAudioMix::Reset();
    Engine::AudioListener::ResetStatics();
    Engine::Host host;
    std::vector<Engine::Transform*> owners;
    // The callback fills `owners` through a reference while `LoadScene` builds the scene, so the
    // vector has to outlive that call and is empty before it.
    host.Scenes().Register("Garden", [&owners](Engine::Scene& scene) {
        scene.CreateGameObject("Ears").AddComponent<Engine::AudioListener>();
        scene.CreateGameObject("House").AddComponent<IndoorAudioZone>().Configure({{{0, 0, 0}, {20, 10, 20}}});
        for (int i = 0; i < GameAudioService::LoopCapacity; ++i) {
            Engine::Transform& t = scene.CreateGameObject("Owner " + std::to_string(i)).GetTransform();
            t.SetPosition({static_cast<float>(i), 0, 2});
            owners.push_back(&t);
        }
    });
    host.Scenes().LoadScene("Garden");

    const auto clip = LongTone();
    auto catalog = std::make_shared<GameAudioCatalog>();
    // Six events, each played four times further down, make the 24 one-shots.
    for (int e = 0; e < 6; ++e) catalog->Events.push_back(Event("shot_" + std::to_string(e), clip));
    auto work = Event("work_loop", clip);
    work->Loop = true;
    auto wind = Event("amb_wind_loop", clip);
    wind->Loop = true;
    wind->Bus = AudioBus::Ambience;
    catalog->Events.push_back(work);
    catalog->Events.push_back(wind);

    GameAudioService& service =
        host.Scenes().PersistentScene().CreateGameObject("Game Audio").AddComponent<GameAudioService>();
    service.Initialize(catalog);
    for (int i = 0; i < 30; ++i) host.Step(1.0f / 60.0f);
    for (int e = 0; e < 6; ++e) {
        for (int i = 0; i < 4; ++i) GameAudio::Play("shot_" + std::to_string(e), {1, 0, 1}, 1.0f);
    }
    // Even owners get the wind and odd ones the work loop, one loop per owner, which splits 16
    // owners into 8 and 8.
    for (std::size_t i = 0; i < owners.size(); ++i) GameAudio::Loop(i % 2 ? "work_loop" : "amb_wind_loop", owners[i], 1.0f);
    host.Step(1.0f / 60.0f);
    // With a voice missing, the timing would describe a lighter load than the benchmark claims, so
    // the run is reported as an error instead.
    if (service.ActiveOneShots() != GameAudioService::OneShotCapacity || service.ActiveLoops() != GameAudioService::LoopCapacity) {
        state.SkipWithError("not every voice is busy");
        return;
    }

    // The engine's clock stands still between iterations, so the loops' leases hold.
    for (auto _ : state) service.Update();
    state.counters["one_shots"] = service.ActiveOneShots();
    state.counters["loops"] = service.ActiveLoops();
    // The static is cleared while `host`, which owns the service, is still alive; the locals are
    // destroyed only after this line.
    GameAudio::Reset();
}
BENCHMARK(AudioServiceUpdateAllVoicesBusy)->Unit(benchmark::kMicrosecond);

} // namespace
