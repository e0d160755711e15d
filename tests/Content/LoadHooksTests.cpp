/*
 * Runs the load hooks once on a host flagged as Android and checks what they leave in process-wide
 * facades for sound, telemetry, settings and frame rate. The test plants values the hooks must
 * overwrite, registers and runs the hooks, then reads the facades back, once at once and once
 * after a scene load and half a second of frames. Since that state is static and outlives the
 * host, the test ends by resetting it for whatever runs next in the same process.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Content/LoadHooks.h"
#include "Engine/Analytics/AnalyticsSdk.h"
#include "Engine/Analytics/LocalAnalyticsSdk.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Platform/MemoryStoredSettings.h"
#include "Engine/Render/FrameRate.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Settings/PreferencesFlusher.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Audio/Core/GameAudioMix.h"
#include "Runtime/Audio/Core/GameAudioService.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"

namespace {

using Runtime::Audio::GameAudio;
using Runtime::Audio::GameAudioMix;
using Runtime::Telemetry::AnalyticsRuntime;
using Runtime::Telemetry::GameTelemetry;
using Infrastructure::Services::Settings::PreferencesFlusher;

// Discards everything it receives; the test needs only its address, to tell a replaced sink from a
// surviving one.
struct NullSink final : Runtime::Telemetry::ITelemetrySink {
    void Track(const std::string&, const std::vector<Runtime::Telemetry::TelemetryParameter>&) override {}
    void Context(const std::string&, const std::string&) override {}
};

// A phone build that boots telemetry, with stale state from before the hooks ran: the hooks
// reset every facade first, then boot the sound, the telemetry and the frame rate from the
// shipped content.
TEST(LoadHooks, ResetTheFacadesThenBootSoundTelemetryAndFrameRate) {
    // Hook registration is static, so hooks left by an earlier test would otherwise run together
    // with the ones registered below.
    Engine::Host::ResetLoadHooksForTests();
    Engine::Host host;
    auto& app = host.Get<Engine::Application>();
    app.SetIsAndroid(true);
    app.SetIsMobilePlatform(true);
    auto sdk = std::make_shared<Engine::Analytics::LocalAnalyticsSdk>();
    // The test keeps its own shared pointer, because the consent state is read back from this same
    // object at the end.
    Engine::Analytics::AnalyticsSdk::Install(host, sdk);
    // An empty builder is enough: the later load only has to replace the active scene.
    host.Scenes().Register("Garden", [](Engine::Scene&) {});
    // Differs from the expected 60, so the check below passes only if a hook really set the rate.
    Engine::FrameRate::SetTargetFrameRate(-1);
    NullSink stale;
    GameTelemetry::Install(&stale);
    AnalyticsRuntime::ExpectAnalyticsConsent();
    // Levels of 0.1 make a missing reset visible, as the effects level must read 1.0 afterwards.
    GameAudioMix::SetLevels(0.1f, 0.1f, 0.1f);
    Engine::MemoryStoredSettings settings;
    PreferencesFlusher::MarkDirty(settings, nullptr);

    Content::RegisterLoadHooks();
    Engine::Host::RunLoadHooks();

    EXPECT_FLOAT_EQ(GameAudioMix::Effects(), 1.0f);
    EXPECT_FALSE(PreferencesFlusher::IsDirty());
    EXPECT_EQ(Engine::FrameRate::TargetFrameRate(), 60);
    ASSERT_NE(GameAudio::Service(), nullptr);
    // Living in the persistent scene is what lets the service survive the load of the garden scene
    // below.
    EXPECT_EQ(GameAudio::Service()->GetGameObject().GetScene(), &host.Scenes().PersistentScene());
    AnalyticsRuntime* runtime = AnalyticsRuntime::Instance();
    ASSERT_NE(runtime, nullptr);
    EXPECT_EQ(GameTelemetry::Sink(), runtime) << "the stale sink was reset before the boot";
    EXPECT_EQ(runtime->GetGameObject().Name(), AnalyticsRuntime::ObjectName);

    host.Scenes().LoadScene("Garden");
    // 30 frames of 1/60 s give the runtime half a second to reach its ready status.
    for (int i = 0; i < 30; ++i) host.Step(1.0f / 60.0f);
    EXPECT_TRUE(GameAudio::Play("ui_click", {}, 1.0f)) << "the service outlives the scene load";
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::ReadyStatus) << "the shipped config enables collection";
    EXPECT_EQ(sdk->Consent().at(Engine::Analytics::ConsentType::AnalyticsStorage),
              Engine::Analytics::ConsentStatus::Granted)
        << "the consent expectation from before the reset is gone";

    Engine::Host::ResetLoadHooksForTests();
    // Drops the installed sink pointer, which must not be used once the host and its objects are
    // destroyed at the end of this scope.
    GameTelemetry::Reset();
    AnalyticsRuntime::ResetConsentStatics();
    GameAudio::Reset();
    Engine::FrameRate::SetTargetFrameRate(-1);
}

} // namespace
