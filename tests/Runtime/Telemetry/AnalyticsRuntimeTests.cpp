/*
 * Runs the telemetry runtime in a headless host and checks what reaches the SDK, the status text
 * and the log. A test sets the config, build flags and consent, starts the runtime, steps frames
 * and then reads the results. Events enter through GameTelemetry and wait in the runtime until the
 * SDK's dependency check is answered, after which they go straight through. The sink, the consent,
 * the failure report and the time scale are static state, so they are reset around each test, and
 * tests that loop over cases also reset them per case and destroy the runtime object they made.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Content/LoadHooks.h"
#include "Engine/Ads/AdsSdk.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Analytics/AnalyticsSdk.h"
#include "Engine/Analytics/LocalAnalyticsSdk.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/Application.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/MemoryResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Runtime/Telemetry/AnalyticsRuntime.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/TelemetryConfig.h"

namespace {

using namespace Runtime::Telemetry;
using Engine::LogLevel;
using Engine::Analytics::AnalyticsCall;
using Engine::Analytics::ConsentStatus;
using Engine::Analytics::ConsentType;
using Engine::Analytics::DependencyStatus;
using Engine::Analytics::LocalAnalyticsSdk;

// A debug build that boots telemetry with the SDK (IsAndroid), whose SDK is our local
// stand-in, answering after one second unless a test says otherwise.
class AnalyticsRuntimeTest : public ::testing::Test {
protected:
    static constexpr float Frame = 1.0f / 60.0f;

    // The statics are cleared first so that nothing from an earlier test is seen. The debug flag
    // matters for the tests that expect warnings, because GameTelemetry reports a failing sink
    // only in debug builds. The empty "Gameplay" scene exists for the test that loads it.
    AnalyticsRuntimeTest() {
        ResetStatics();
        App().SetIsAndroid(true);
        App().SetIsDebugBuild(true);
        Engine::Analytics::AnalyticsSdk::Install(host, sdk);
        config->Enabled = true;
        host.Scenes().Register("Gameplay", [](Engine::Scene&) {});
    }
    ~AnalyticsRuntimeTest() override { ResetStatics(); }

    // The failure report fires once per process, so without its reset only the first test to
    // provoke a failure would see the warning. The time scale is here because one test sets it to
    // zero and would leave later ones paused.
    static void ResetStatics() {
        GameTelemetry::Reset();
        GameTelemetry::ResetFailureReportForTests();
        AnalyticsRuntime::ResetConsentStatics();
        Engine::Time::SetTimeScale(1.0f);
    }

    Engine::Application& App() { return host.Get<Engine::Application>(); }

    // What the load hook does.
    void Bootstrap() {
        // Unlike Start(), this leaves it to Bootstrap to decide whether a runtime is created, and
        // the config comes from the host's resources instead of being passed in.
        AnalyticsRuntime::Bootstrap(host.Find<Engine::IResources>(), host.Find<Engine::AssetTypeRegistry>(),
                                    Content::TelemetryPlatformOf(host));
    }

    // Creates the runtime directly, skipping the decision whether this build should boot it. It
    // lives in the persistent scene so that loading another scene does not take it away. The raw
    // pointer kept in the fixture is valid until a test destroys the object.
    AnalyticsRuntime& Start() {
        Engine::GameObject& object = host.Scenes().PersistentScene().CreateGameObject(AnalyticsRuntime::ObjectName);
        runtime = &object.AddComponent<AnalyticsRuntime>();
        runtime->Initialize(config, Content::TelemetryPlatformOf(host));
        return *runtime;
    }

    // Steps whole frames: 0.5 seconds make 30 steps. Rounding is needed because the float division
    // can land just below a whole number, and a plain cast would then lose a frame.
    void Advance(float seconds) {
        const int frames = static_cast<int>(std::round(seconds / Frame));
        for (int i = 0; i < frames; ++i) host.Step(Frame);
    }

    std::vector<std::string> LoggedNames() const {
        std::vector<std::string> names;
        for (const auto& e : sdk->Events()) names.push_back(e.Name);
        return names;
    }

    Engine::Host host;
    std::shared_ptr<LocalAnalyticsSdk> sdk = std::make_shared<LocalAnalyticsSdk>(
        Engine::Analytics::LocalAnalyticsOptions{{}, 1.0, DependencyStatus::Available});
    std::shared_ptr<TelemetryConfig> config = std::make_shared<TelemetryConfig>();
    AnalyticsRuntime* runtime = nullptr;
};

// The SDK answers after one second. At 0.5 both events are still buffered, and at 1.1 they have
// been handed over in the order they were tracked.
TEST_F(AnalyticsRuntimeTest, EventsWaitUntilTheSdkIsReadyEvenUnderThePauseAndKeepTheirTypes) {
    Start();
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::InitializingStatus);
    // A paused game has a time scale of zero, so this proves that the wait for the SDK does not
    // depend on scaled time.
    Engine::Time::SetTimeScale(0.0f);
    GameTelemetry::Track("gameplay_enter");
    GameTelemetry::Track("shop_buy", {{"item_id", "pea_shooter"}, {"coins", 40}, {"rate", 1.5}});
    Advance(0.5f);
    EXPECT_TRUE(sdk->Events().empty());
    EXPECT_EQ(runtime->BufferedCount(), 2);

    Advance(0.6f);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::ReadyStatus);
    EXPECT_EQ(LoggedNames(), (std::vector<std::string>{"gameplay_enter", "shop_buy"}));
    const auto& parameters = sdk->Events()[1].Parameters;
    ASSERT_EQ(parameters.size(), 3u);
    EXPECT_EQ(std::get<std::string>(parameters[0].Value), "pea_shooter");
    // The int 40 arrives widened to 64 bits. Reading a variant with std::get throws if it holds
    // another type, so these lines check the kind as well as the value.
    EXPECT_EQ(std::get<std::int64_t>(parameters[1].Value), 40);
    EXPECT_EQ(std::get<double>(parameters[2].Value), 1.5);
    EXPECT_TRUE(sdk->AnalyticsCollectionEnabled());
    EXPECT_TRUE(sdk->CrashCollectionEnabled());
    EXPECT_FALSE(sdk->ReportUncaughtExceptionsAsFatal());

    GameTelemetry::Track("wave_started", {{"wave", 1}});
    EXPECT_EQ(LoggedNames().back(), "wave_started") << "straight through once ready";
}

TEST_F(AnalyticsRuntimeTest, ASlowDependencyCheckIsReportedOnceAfterFifteenSecondsAndStillAwaited) {
    // With no delay set the check never finishes by itself, and the test completes it by hand
    // further down.
    sdk->SetDependencyCheckSeconds(std::nullopt);
    Engine::CaptureLogScope log;
    Start();
    GameTelemetry::Track("gameplay_enter");
    // 14.9 and then 15.1 seconds in total fall on either side of the fifteen-second limit.
    Advance(14.9f);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::InitializingStatus);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "slow"));
    Advance(0.2f);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::SlowStatus);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Telemetry] Dependency check is slow; still waiting"));
    // Thirty more seconds without an answer must not repeat the warning, so the count stays at
    // one.
    Advance(30.0f);
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning), 1u);

    // Being slow is not a final state: a late answer still leads to readiness, and the event
    // buffered at the start is delivered. The few frames give the runtime time to notice the
    // result.
    sdk->LastDependencyCheck()->Complete(DependencyStatus::Available);
    Advance(3 * Frame);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::ReadyStatus);
    EXPECT_EQ(LoggedNames(), std::vector<std::string>{"gameplay_enter"});
}

TEST_F(AnalyticsRuntimeTest, AnalyticsStorageFollowsTheConsentRulesAndAdvertStorageIsAlwaysDenied) {
    // Expected says whether the game announced that it will ask for consent. Answer is empty when
    // no reply was given, which is different from a reply of false.
    struct Case {
        const char* Name;
        bool Expected;
        std::optional<bool> Answer;
        bool AnalyticsCollection;
        ConsentStatus Storage;
    };
    // Storage is granted only when analytics collection is on and consent was either not asked for
    // or given. A question still waiting for its answer counts as a refusal.
    const Case cases[] = {
        {"no consent asked for", false, std::nullopt, true, ConsentStatus::Granted},
        {"asked for, never answered", true, std::nullopt, true, ConsentStatus::Denied},
        {"asked for and granted", true, true, true, ConsentStatus::Granted},
        {"asked for and denied", true, false, true, ConsentStatus::Denied},
        {"analytics collection off", false, std::nullopt, false, ConsentStatus::Denied},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetStatics();
        // A new SDK per case keeps the events and consent recorded in one case out of the next.
        auto fresh = std::make_shared<LocalAnalyticsSdk>();
        Engine::Analytics::AnalyticsSdk::Install(host, fresh);
        config->AnalyticsCollection = c.AnalyticsCollection;
        // Both consent calls come before Start(), so this also covers choices made while no
        // runtime exists yet.
        if (c.Expected) AnalyticsRuntime::ExpectAnalyticsConsent();
        if (c.Answer) AnalyticsRuntime::SetAnalyticsConsent(*c.Answer);
        Start();
        GameTelemetry::Track("gameplay_enter");
        Advance(3 * Frame);
        ASSERT_TRUE(runtime->IsReady());
        EXPECT_EQ(fresh->Consent().at(ConsentType::AnalyticsStorage), c.Storage);
        for (ConsentType advert : {ConsentType::AdStorage, ConsentType::AdUserData, ConsentType::AdPersonalization}) {
            EXPECT_EQ(fresh->Consent().at(advert), ConsentStatus::Denied);
        }
        // The number of events depends only on the collection switch: the two denied cases with
        // collection on still log theirs.
        EXPECT_EQ(fresh->Events().size(), c.AnalyticsCollection ? 1u : 0u) << "consent does not hold events back";
        // The object sits in the persistent scene and would live on into the next case, where a
        // second runtime is started.
        Engine::Destroy(runtime->GetGameObject());
    }
}

// No frame is stepped between an answer and its check, so the update has to happen inside the
// call. The second answer shows that consent can also be withdrawn.
TEST_F(AnalyticsRuntimeTest, AConsentAnswerAfterReadinessIsAppliedAtOnce) {
    AnalyticsRuntime::ExpectAnalyticsConsent();
    Start();
    Advance(1.1f);
    ASSERT_EQ(sdk->Consent().at(ConsentType::AnalyticsStorage), ConsentStatus::Denied);
    AnalyticsRuntime::SetAnalyticsConsent(true);
    EXPECT_EQ(sdk->Consent().at(ConsentType::AnalyticsStorage), ConsentStatus::Granted);
    AnalyticsRuntime::SetAnalyticsConsent(false);
    EXPECT_EQ(sdk->Consent().at(ConsentType::AnalyticsStorage), ConsentStatus::Denied);
}

// Even when disabled, the runtime goes through its start, because the SDK still has to be told to
// switch off both kinds of collection. Events are refused from the beginning instead of being
// buffered and dropped later.
TEST_F(AnalyticsRuntimeTest, WhenDisabledNothingIsKeptOrSentAndTheSdkIsToldToCollectNothing) {
    config->Enabled = false;
    Start();
    GameTelemetry::Track("gameplay_enter");
    EXPECT_EQ(runtime->BufferedCount(), 0);
    Advance(1.1f);
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::CollectionDisabledStatus);
    GameTelemetry::Track("wave_started");
    EXPECT_TRUE(sdk->Events().empty());
    EXPECT_FALSE(sdk->AnalyticsCollectionEnabled());
    EXPECT_FALSE(sdk->CrashCollectionEnabled());
    EXPECT_TRUE(sdk->CustomKeys().empty());
}

// The first event is tracked before the answer arrives, so it is buffered and then thrown away.
// Anything sent after the stop is ignored, including context values, which are not even kept
// locally.
TEST_F(AnalyticsRuntimeTest, AnUnavailableSdkStopsCollectionWithAWarningAndDropsEverything) {
    sdk->SetDependencyResult(DependencyStatus::UnavailableMissing);
    Engine::CaptureLogScope log;
    Start();
    GameTelemetry::Track("gameplay_enter");
    Advance(1.1f);
    EXPECT_EQ(AnalyticsRuntime::Status(), "Dependencies unavailable: UnavailableMissing");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Telemetry] Dependencies unavailable: UnavailableMissing. "
                                                "Gameplay continues without telemetry."));
    EXPECT_TRUE(runtime->IsStopped());
    GameTelemetry::Track("wave_started");
    GameTelemetry::Context("window", "MainWindow");
    EXPECT_TRUE(sdk->Events().empty());
    EXPECT_EQ(runtime->BufferedCount(), 0);
    EXPECT_EQ(runtime->ContextValues().count("window"), 0u);
}

TEST_F(AnalyticsRuntimeTest, AnSdkThatFailsWhileStartingStopsCollectionNamingTheFailure) {
    struct Case {
        AnalyticsCall Failing;
        const char* Status;
    };
    // Each entry breaks one SDK call made during start-up. All of them stop telemetry except the
    // consent update, whose failure is only logged, so the runtime still becomes ready and
    // delivers its event.
    const Case cases[] = {
        {AnalyticsCall::CheckDependencies, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::DependencyResult, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::DefaultInstance, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::SetAnalyticsCollectionEnabled, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::SetCustomKey, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::LogEvent, "Initialization failed: InvalidOperationError"},
        {AnalyticsCall::SetConsent, "Ready"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Status);
        ResetStatics();
        auto failing = std::make_shared<LocalAnalyticsSdk>();
        failing->FailOn(c.Failing, "the SDK broke");
        Engine::Analytics::AnalyticsSdk::Install(host, failing);
        Engine::CaptureLogScope log;
        Start();
        // This event is waiting when the SDK becomes available, which gives the LogEvent case a
        // call that can fail during start-up.
        GameTelemetry::Track("gameplay_enter");
        Advance(3 * Frame);
        EXPECT_EQ(AnalyticsRuntime::Status(), c.Status);
        if (c.Failing == AnalyticsCall::SetConsent) {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Telemetry] Consent update failed: the SDK broke"));
            EXPECT_EQ(failing->Events().size(), 1u);
        } else {
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "Gameplay continues without telemetry."));
            EXPECT_TRUE(runtime->IsStopped());
        }
        Engine::Destroy(runtime->GetGameObject());
    }
}

TEST_F(AnalyticsRuntimeTest, AnSdkFailingAfterReadinessIsReportedOnceAndGameplayGoesOn) {
    Start();
    Advance(1.1f);
    // The calls are broken only after readiness, so the failures surface inside the Track and
    // Context calls of the game, which must not throw.
    sdk->FailOn(AnalyticsCall::LogEvent);
    sdk->FailOn(AnalyticsCall::SetCustomKey);
    Engine::CaptureLogScope log;
    EXPECT_NO_THROW(GameTelemetry::Track("wave_started", {{"wave", 2}}));
    EXPECT_NO_THROW(GameTelemetry::Track("wave_completed", {{"wave", 2}}));
    EXPECT_NO_THROW(GameTelemetry::Context("window", "MainWindow"));
    // Three calls fail, but one warning is written and it names the first of them.
    EXPECT_EQ(log.Sink().Count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Telemetry] Track wave_started failed: "));
}

// Crash keys come from three sources here: values set by the game, the name of the loaded scene
// and the application version. Until the SDK is ready they are held back, and a key set twice
// keeps only its last value.
TEST_F(AnalyticsRuntimeTest, ContextValuesReachTheCrashKeysOnceReadyAndFollowSceneLoads) {
    Start();
    GameTelemetry::Context("window", "GardenMainMenu");
    GameTelemetry::Context("window", "MainWindow");
    host.Scenes().LoadScene("Gameplay");
    EXPECT_TRUE(sdk->CustomKeys().empty());
    Advance(1.1f);
    EXPECT_EQ(sdk->CustomKeys().at("window"), "MainWindow") << "the latest value per key";
    EXPECT_EQ(sdk->CustomKeys().at("scene"), "Gameplay");
    EXPECT_EQ(sdk->CustomKeys().at("app_version"), App().Version());
    // Once ready, a new value reaches the SDK within the call, with no frame in between.
    GameTelemetry::Context("language", "ru");
    EXPECT_EQ(sdk->CustomKeys().at("language"), "ru");
}

// Switching off crash collection does not stop the runtime. It becomes ready as usual and
// remembers context values, but passes none of them to the SDK.
TEST_F(AnalyticsRuntimeTest, CrashKeysStayLocalWhileCrashCollectionIsOff) {
    config->CrashCollection = false;
    Start();
    GameTelemetry::Context("window", "MainWindow");
    Advance(1.1f);
    EXPECT_TRUE(runtime->IsReady());
    EXPECT_TRUE(sdk->CustomKeys().empty());
    EXPECT_FALSE(sdk->CrashCollectionEnabled());
    EXPECT_EQ(runtime->ContextValues().at("window"), "MainWindow");
}

TEST_F(AnalyticsRuntimeTest, TheRuntimeBootsOnlyInBuildsThatBootTelemetry) {
    // Boots tells whether a runtime and its sink are created, which is separate from starting the
    // SDK. The preview build does the first without the second, so its status stays disabled.
    struct Case {
        const char* Name;
        bool Editor;
        bool Android;
        bool Boots;
        std::string Status;
        bool AdsOffered = false;
    };
    const Case cases[] = {
        {"desktop", false, false, false, AnalyticsRuntime::DisabledStatus},
        {"SDK build", false, true, true, AnalyticsRuntime::InitializingStatus},
        {"preview build", true, false, true, AnalyticsRuntime::DisabledStatus},
        // The desktop with stand-in adverts boots telemetry as a phone does.
        {"desktop offering an ads SDK", false, false, true, AnalyticsRuntime::InitializingStatus, true},
    };
    auto resources = std::make_shared<Engine::MemoryResources>();
    // Bootstrap finds its config by this resource name, so the asset has to be there before the
    // first case runs.
    resources->AddAsset(TelemetryConfig::ResourceName, config);
    host.Provide<Engine::IResources>(resources);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetStatics();
        auto fresh = std::make_shared<LocalAnalyticsSdk>();
        Engine::Analytics::AnalyticsSdk::Install(host, fresh);
        App().SetIsEditor(c.Editor);
        App().SetIsAndroid(c.Android);
        if (c.AdsOffered) {
            Engine::Ads::AdsSdk::Install(host, std::make_shared<Engine::Ads::ScriptedAdsSdk>());
        } else {
            // The host is shared by all cases, so an ads SDK offered in one would carry over to
            // those after it if the table were reordered.
            host.Remove<Engine::Ads::IAdsSdk>();
        }
        Bootstrap();
        EXPECT_EQ(AnalyticsRuntime::Status(), c.Status);
        AnalyticsRuntime* booted = AnalyticsRuntime::Instance();
        EXPECT_EQ(booted != nullptr, c.Boots);
        EXPECT_EQ(GameTelemetry::Sink() != nullptr, c.Boots);
        // The conditional applies to the whole "or" expression: one check for Android or an
        // offered ads SDK, otherwise none.
        EXPECT_EQ(fresh->DependencyCheckCount(), c.Android || c.AdsOffered ? 1 : 0) << "a preview build never starts the SDK";
        if (booted) {
            EXPECT_EQ(booted->GetGameObject().GetScene(), &host.Scenes().PersistentScene());
            Engine::Destroy(booted->GetGameObject());
        }
        // Destroying the object must also clear the static instance and uninstall the sink, or
        // later calls would go to a dead runtime.
        EXPECT_EQ(AnalyticsRuntime::Instance(), nullptr);
        EXPECT_EQ(GameTelemetry::Sink(), nullptr);
    }
}

// The resources exist but hold no config. The build flags are still those of an SDK build, so the
// absent config alone keeps the runtime from being created.
TEST_F(AnalyticsRuntimeTest, WithoutItsConfigTelemetryStaysDisabled) {
    host.Provide<Engine::IResources>(std::make_shared<Engine::MemoryResources>());
    Bootstrap();
    EXPECT_EQ(AnalyticsRuntime::Status(), AnalyticsRuntime::DisabledStatus);
    EXPECT_EQ(AnalyticsRuntime::Instance(), nullptr);
    EXPECT_NO_THROW(GameTelemetry::Track("gameplay_enter"));
}

// The fixture's Android flag is still set, so this also shows that the editor flag wins: the event
// goes to the log, and the SDK is neither checked nor sent anything.
TEST_F(AnalyticsRuntimeTest, APreviewBuildLogsEventsWhenAskedTo) {
    App().SetIsEditor(true);
    config->LogEditorEvents = true;
    Engine::CaptureLogScope log;
    Start();
    GameTelemetry::Track("shop_buy", {{"item_id", "pea_shooter"}, {"coins", 40}});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[Telemetry preview] shop_buy item_id=pea_shooter, coins=40"));
    EXPECT_TRUE(sdk->Events().empty());
    EXPECT_EQ(sdk->DependencyCheckCount(), 0);
}

} // namespace
