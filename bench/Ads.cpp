// What the ads runtime costs a frame: with nothing queued (every frame of play) and when
// a burst of 1,000 SDK callbacks raised on a worker thread is drained at once.
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>

#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"

namespace {

using Runtime::AnalyticsIntegration::AdsRuntime;

// A started runtime over the scripted SDK, initialised, no scene attached, telemetry off.
struct AdsScene {
    Engine::Host host;
    std::shared_ptr<Engine::Ads::ScriptedAdsSdk> sdk = std::make_shared<Engine::Ads::ScriptedAdsSdk>();
    std::shared_ptr<Runtime::AnalyticsIntegration::AdsConfig> config =
        std::make_shared<Runtime::AnalyticsIntegration::AdsConfig>();
    AdsRuntime* runtime = nullptr;

    AdsScene() {
        AdsRuntime::ResetStatics();
        Runtime::Telemetry::GameTelemetry::Reset();
        config->AndroidAppKey = "bench-key";
        config->TestMode = false;
        sdk->OnInitialize = [this] { sdk->AnswerInitialized(Engine::Ads::Delivery::InCall, true); };
        runtime = &host.Scenes().PersistentScene().CreateGameObject(AdsRuntime::ObjectName).AddComponent<AdsRuntime>();
        runtime->Initialize(config, {&host.Scenes(), nullptr, [this] { return sdk.get(); }, nullptr});
        host.Step(1.0f / 60.0f);
        host.Step(1.0f / 60.0f);
    }
    ~AdsScene() { AdsRuntime::ResetStatics(); }
};

void BM_AdsRuntimeFrameEmptyQueue(benchmark::State& state) {
    AdsScene scene;
    for (auto _ : state) scene.runtime->Update();
    state.SetLabel("budget 2 us");
}
BENCHMARK(BM_AdsRuntimeFrameEmptyQueue);

void BM_AdsRuntimeDrainThousandCallbacks(benchmark::State& state) {
    AdsScene scene;
    for (auto _ : state) {
        state.PauseTiming();
        std::thread([&scene] {
            for (int i = 0; i < 1000; ++i) scene.sdk->InterstitialExpired.Raise();
        }).join();
        state.ResumeTiming();
        scene.runtime->Update();
    }
    state.SetLabel("budget 1 ms");
}
BENCHMARK(BM_AdsRuntimeDrainThousandCallbacks)->Unit(benchmark::kMicrosecond);

} // namespace
