/*
 * Covers the ads runtime outside the rewarded flow: when it boots, how it starts and retries the
 * SDK, how callbacks reach the main thread, and what it reports about revenue and consent. Tests
 * script the SDK's answers, step frames, and compare the status text, recorded events, log lines
 * and pause state. SDK callbacks are only queued when raised, so results are asserted after a
 * further frame. Tables that boot a runtime in each row destroy it and step a frame before the
 * next row, because the instance and its status are static.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>

#include "Engine/Core/Log.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Runtime/AnalyticsIntegration/AdRevenueTelemetry.h"
#include "Runtime/AnalyticsIntegration/AdsRig.h"
#include "Support/ConfigAssets.h"

namespace {

using namespace AdsTests;
using Engine::Ads::AdRevenueInfo;
using Engine::Ads::ConsentStatus;
using Engine::Ads::PrivacyOptionsStatus;
using Runtime::AnalyticsIntegration::AdRevenueTelemetry;
using Runtime::Telemetry::AnalyticsRuntime;

class AdsRuntimeTest : public AdsRig {};

TEST_F(AdsRuntimeTest, BootsOnlyWithAnEnabledConfigAKeyAndAnOfferedSdk) {
    struct Case {
        const char* Name;
        const char* Json; // null: no asset
        // False removes the platform's SDK function, which is how a desktop without an ads SDK
        // looks to the boot code.
        bool Offered;
        std::string Status;
        bool Boots;
        const char* Logged; // a warning or error that must be logged, or null
    };
    // The broken assets fail in different ways: cut-off JSON with text in place of a flag, 1e999,
    // which is beyond the range of a double, and -1, which is finite but below zero. These leave
    // adverts disabled, whereas a key of two spaces counts as missing and has a status of its own.
    const Case cases[] = {
        {"missing", nullptr, true, "Disabled", false, nullptr},
        {"disabled", R"({"$type":"AdsConfig","Enabled":false,"AndroidAppKey":"k"})", true, "Disabled", false, nullptr},
        {"malformed", R"({"$type":"AdsConfig","Enabled":"yes",)", true, "Disabled", false, "AdsConfig"},
        {"minimum not finite", R"({"$type":"AdsConfig","AndroidAppKey":"k","MinimumActiveSeconds":1e999})", true,
         "Disabled", false, "AdsConfig"},
        {"minimum negative", R"({"$type":"AdsConfig","AndroidAppKey":"k","MinimumActiveSeconds":-1})", true, "Disabled",
         false, "MinimumActiveSeconds"},
        {"blank key", R"({"$type":"AdsConfig","AndroidAppKey":"  "})", true, "Missing local key", false,
         "[Ads] Missing local key"},
        {"desktop without an ads SDK", R"({"$type":"AdsConfig","AndroidAppKey":"k"})", false, "Unsupported platform",
         false, nullptr},
        {"valid", R"({"$type":"AdsConfig","AndroidAppKey":"k"})", true, "Not started", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Clears the status and the expected consent of the previous row, which would otherwise
        // pass for the result of this one.
        ResetStatics();
        TestSupport::ConfigAssetFiles files;
        // With no text the folder stays without an asset, which must disable adverts quietly and
        // not as an error.
        if (c.Json) std::ofstream(std::filesystem::path(files.folder.Path()) / "AdsConfig.json") << c.Json;
        auto resources = files.Resources();
        Engine::AssetTypeRegistry& registry = files.registry;
        auto platform = Platform();
        if (!c.Offered) platform.Sdk = nullptr;
        // Opened after the set-up, so only what the boot itself logs is searched.
        Engine::CaptureLogScope log;
        AdsRuntime::Bootstrap(resources.get(), &registry, platform);
        EXPECT_EQ(AdsRuntime::Status(), c.Status);
        EXPECT_EQ(AdsRuntime::Instance() != nullptr, c.Boots);
        // Consent is expected just in the rows that boot. In the others no ads runtime exists to
        // publish an answer, so analytics must not be told to expect one.
        EXPECT_EQ(AnalyticsRuntime::AnalyticsConsentExpected(), c.Boots);
        if (c.Logged) {
            EXPECT_TRUE(log.Contains(c.Logged));
        }
        // Bootstrap makes its own runtime and the rig's pointer stays null, so the rig's
        // destructor would not remove it; the row has to.
        if (AdsRuntime* booted = AdsRuntime::Instance()) {
            EXPECT_EQ(booted->GetGameObject().GetScene(), &host.Scenes().PersistentScene());
            EXPECT_EQ(booted->GetGameObject().Name(), AdsRuntime::ObjectName);
            Engine::Destroy(booted->GetGameObject());
            Frame();
        }
        // Holds for rows that never booted and, after the destroy and one frame, for those that
        // did.
        EXPECT_EQ(AdsRuntime::Instance(), nullptr);
    }
}

TEST_F(AdsRuntimeTest, StartsTheSdkInTestModeWithBothTypesAndTakesItsAnswerFromTheQueue) {
    // The answer is held back until RaiseLater, so the state between the start and the answer can
    // be examined.
    sdk->OnInitialize = [this] { sdk->AnswerInitialized(Delivery::Later, true, {"adapter A", "adapter B"}); };
    Engine::CaptureLogScope log;
    Boot();
    // Joining at once keeps the test deterministic: the callback comes from another thread, yet it
    // has returned before the assertions run.
    std::thread([this] { sdk->RaiseLater(); }).join();
    // Test mode, log level and automatic caching must all be set before the initialise call, so
    // the list is compared in order.
    EXPECT_EQ(sdk->Calls(),
              (std::vector<std::string>{"SetTestMode(1)", "SetLogLevel(Verbose)", "SetAutoCache(Interstitial)",
                                        "SetAutoCache(Rewarded)", "Initialize(test-key, 2 types)"}));
    EXPECT_TRUE(runtime->IsInitializing());
    EXPECT_EQ(runtime->QueuedCallbacks(), 1u) << "raised on a worker thread, run on the main thread";
    EXPECT_FALSE(runtime->IsSdkInitialized());
    Frame();
    EXPECT_TRUE(runtime->IsSdkInitialized());
    EXPECT_EQ(AdsRuntime::Status(), "Test interstitial loaded");
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_sdk_init_started", "ad_sdk_initialized"}));
    EXPECT_EQ(recorder.Only("ad_sdk_init_started"), Common());
    // The answer is taken one step after the start, so the duration is 0.25 s, reported as 250 ms.
    EXPECT_EQ(recorder.Only("ad_sdk_initialized"), Common({{"success", "1"}, {"duration_ms", "250"}}));
    EXPECT_TRUE(log.Contains("[Ads] local initialization: adapter A; adapter B"));
    EXPECT_FALSE(log.Contains("test-key")) << "the key is never logged";
}

TEST_F(AdsRuntimeTest, ASilentSdkIsReportedOnceAfterThirtySecondsAndItsLateAnswerStillCounts) {
    // No initialise hook is set, so the SDK takes the call and never answers.
    Boot();
    Advance(29.5);
    EXPECT_EQ(recorder.Count("ad_sdk_init_wait"), 0);
    // 29.5 s is still within the limit, and this second brings the wait to 30.5 s.
    Advance(1.0);
    EXPECT_EQ(recorder.Only("ad_sdk_init_wait"), Common({{"reason", "timeout"}}));
    EXPECT_EQ(AdsRuntime::Status(), "Still waiting for SDK / consent; gameplay remains available");
    // Two more minutes add neither a second report nor a second start. The retry is for an SDK
    // that answered or threw, not for one that is still silent.
    Advance(120);
    EXPECT_EQ(recorder.Count("ad_sdk_init_wait"), 1);
    EXPECT_EQ(recorder.Count("ad_sdk_init_started"), 1) << "the wait is not abandoned";
    sdk->AnswerInitialized(Delivery::Worker, true);
    Frame();
    EXPECT_TRUE(runtime->IsSdkInitialized());
}

TEST_F(AdsRuntimeTest, AnUnavailableOrThrowingSdkIsRetriedAfterSixtySecondsInTheForegroundOnly) {
    struct Case {
        const char* Name;
        bool Throws;
        std::vector<std::string> FirstEvents;
    };
    const Case cases[] = {
        {"answers not initialised", false, {"ad_sdk_init_started", "ad_sdk_initialized"}},
        {"throws while starting", true, {"ad_sdk_init_started", "ad_sdk_init_failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        recorder.Clear();
        // A new SDK for each row, so neither the hook nor a held answer of the previous row
        // remains.
        sdk = std::make_shared<ScriptedAdsSdk>();
        sdk->OnInitialize = [this, &c] {
            if (c.Throws) throw std::runtime_error("no network");
            sdk->AnswerInitialized(Delivery::Later, false);
        };
        Boot();
        // Delivers the held answer. In the throwing row the exception came before any answer was
        // given.
        sdk->RaiseLater();
        Frame();
        EXPECT_EQ(recorder.Names(), c.FirstEvents);
        if (c.Throws) {
            EXPECT_EQ(recorder.Only("ad_sdk_init_failed"), Common({{"reason", "exception"}}));
            EXPECT_EQ(AdsRuntime::Status(), "SDK initialization failed: no network");
        } else {
            // An SDK that answers without being ready still gets the initialised event, with
            // success 0, so it can be told apart from a start that threw.
            EXPECT_EQ(recorder.Only("ad_sdk_initialized"), Common({{"success", "0"}, {"duration_ms", "250"}}));
            EXPECT_EQ(AdsRuntime::Status(), "SDK unavailable");
        }
        // In the background the retry waits, however long.
        runtime->OnApplicationPause(true);
        // Well past the 60 s retry delay, yet the start count must stay at one while the
        // application is paused.
        Advance(100);
        EXPECT_EQ(recorder.Count("ad_sdk_init_started"), 1);
        runtime->OnApplicationPause(false);
        // One step after the return is enough, so the delay runs on in the background and only the
        // attempt itself is held until the game is back.
        Frame();
        EXPECT_EQ(recorder.Count("ad_sdk_init_started"), 2);
        Engine::Destroy(runtime->GetGameObject());
        Frame();
        // The object is already gone, and a pointer left here would make the rig destroy it a
        // second time.
        runtime = nullptr;
    }
}

TEST_F(AdsRuntimeTest, CallbacksFromAnyThreadRunOnTheMainThreadInArrivalOrderAndNeverInsideTheCall) {
    Ready();
    // Raised inside the SDK call, from a worker thread, or held until RaiseLater: the recorded
    // events must be the same for all three.
    const Delivery deliveries[] = {Delivery::InCall, Delivery::Worker, Delivery::Later};
    for (Delivery delivery : deliveries) {
        SCOPED_TRACE(static_cast<int>(delivery));
        recorder.Clear();
        // Raised inside the show call: the handler only queues, so the runtime is not re-entered mid-show.
        sdk->OnShowInterstitial = [this, delivery] {
            sdk->Deliver(delivery, [this] { sdk->InterstitialShown.Raise(); });
            sdk->Deliver(delivery, [this] { sdk->InterstitialClosed.Raise(); });
            // Checked while the show call is still running, when the two callbacks may already
            // have been raised but must not have been handled.
            EXPECT_EQ(recorder.Count("ad_shown"), 0);
            return true;
        };
        // Set again in each round, so that the pacing does not refuse this round's interstitial.
        runtime->Pacing().ActiveSeconds = 1000;
        ASSERT_TRUE(runtime->TryShow(false));
        sdk->RaiseLater();
        // Both callbacks have been raised by now in each mode, but they wait in the queue until
        // the next frame.
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_request"}));
        Frame();
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_request", "ad_shown", "ad_closed"}));
        EXPECT_FALSE(runtime->HoldsPause());
    }
}

TEST_F(AdsRuntimeTest, RevenueIsCopiedAtOnceCheckedAndSentApartInTestMode) {
    Ready();
    // Each of these letters takes two bytes in UTF-8, so the text is 150 characters but 300 bytes
    // long.
    const std::string cyrillic150 = [] {
        std::string text;
        for (int i = 0; i < 150; ++i) text += "Ж";
        return text;
    }();
    // 200 bytes are exactly 100 whole letters. The limit on names therefore counts characters; a
    // limit of 100 bytes would leave only 50.
    const std::string cyrillic100 = cyrillic150.substr(0, 200);
    struct Case {
        const char* Name;
        AdRevenueInfo Info;
        bool TestMode;
        std::string Event;
        Params Expected;
    };
    // Mixed case, an underscore and spaces around the currency are deliberate input:
    // Rewarded_Video must come out as rewarded and the currency as USD.
    const AdRevenueInfo good{"Rewarded_Video", "network", "unit", "demand", "sdk_place", 0.25, " usd ", "exact"};
    // Copies the good record and changes the copy, so each row differs from it only in the named
    // fields.
    auto with = [&good](auto change) {
        AdRevenueInfo info = good;
        change(info);
        return info;
    };
    // Test revenue goes out under its own event, with reported_value and reported_currency in
    // place of value and currency, so it cannot be added to real income. A rejected record carries
    // just the platform, the reason and the test flag, and none of its names.
    const Case cases[] = {
        {"test revenue, trimmed currency in capitals",
         good,
         true,
         "ad_revenue_test",
         {{"ad_platform", "local"},
          {"ad_source", "network"},
          {"ad_format", "rewarded"},
          {"ad_unit_name", "unit"},
          {"placement", "second_chance"},
          {"sdk_placement", "sdk_place"},
          {"demand_source", "demand"},
          {"revenue_precision", "exact"},
          {"test_mode", "1"},
          {"reported_value", "0.25"},
          {"reported_currency", "USD"}}},
        {"real revenue",
         good,
         false,
         "ad_impression",
         {{"ad_platform", "local"},
          {"ad_source", "network"},
          {"ad_format", "rewarded"},
          {"ad_unit_name", "unit"},
          {"placement", "second_chance"},
          {"sdk_placement", "sdk_place"},
          {"demand_source", "demand"},
          {"revenue_precision", "exact"},
          {"test_mode", "0"},
          {"value", "0.25"},
          {"currency", "USD"}}},
        {"zero revenue, native advert, long and blank names",
         with([&](AdRevenueInfo& i) {
             // Zero is a valid amount; only the negative and the not-a-number rows are rejected
             // for their value.
             i.Revenue = 0;
             // The placement is worked out from the format, so a type without a known format gives
             // unknown for both.
             i.AdType = "native";
             i.NetworkName = cyrillic150;
             i.AdUnitName = " ";
         }),
         true,
         "ad_revenue_test",
         {{"ad_platform", "local"},
          {"ad_source", cyrillic100},
          {"ad_format", "unknown"},
          {"ad_unit_name", "unknown"},
          {"placement", "unknown"},
          {"sdk_placement", "sdk_place"},
          {"demand_source", "demand"},
          {"revenue_precision", "exact"},
          {"test_mode", "1"},
          {"reported_value", "0"},
          {"reported_currency", "USD"}}},
        {"negative revenue",
         with([](AdRevenueInfo& i) { i.Revenue = -0.01; }),
         true,
         "ad_revenue_invalid",
         {{"ad_platform", "local"}, {"reason", "invalid_value"}, {"test_mode", "1"}}},
        {"revenue not a number",
         with([](AdRevenueInfo& i) { i.Revenue = std::nan(""); }),
         true,
         "ad_revenue_invalid",
         {{"ad_platform", "local"}, {"reason", "invalid_value"}, {"test_mode", "1"}}},
        {"two letters",
         with([](AdRevenueInfo& i) { i.Currency = "US"; }),
         true,
         "ad_revenue_invalid",
         {{"ad_platform", "local"}, {"reason", "invalid_currency"}, {"test_mode", "1"}}},
        {"a digit",
         with([](AdRevenueInfo& i) { i.Currency = "US1"; }),
         true,
         "ad_revenue_invalid",
         {{"ad_platform", "local"}, {"reason", "invalid_currency"}, {"test_mode", "1"}}},
        {"interstitial placement",
         with([](AdRevenueInfo& i) { i.AdType = "INTERSTITIAL"; }),
         true,
         "ad_revenue_test",
         {{"ad_platform", "local"},
          {"ad_source", "network"},
          {"ad_format", "interstitial"},
          {"ad_unit_name", "unit"},
          {"placement", "wave_end"},
          {"sdk_placement", "sdk_place"},
          {"demand_source", "demand"},
          {"revenue_precision", "exact"},
          {"test_mode", "1"},
          {"reported_value", "0.25"},
          {"reported_currency", "USD"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        recorder.Clear();
        // Changed on the shared config after the runtime has booted, so the flag has to be read
        // for each report and not once at the start.
        config->TestMode = c.TestMode;
        // Through the runtime's queue from a worker thread; the SDK overwrites its record right after.
        sdk->RaiseRevenue(Delivery::Worker, c.Info);
        Frame();
        // Stops here on a mismatch, because the next line reads the first event without a check.
        ASSERT_EQ(recorder.Names(), (std::vector<std::string>{c.Event}));
        EXPECT_EQ(recorder.events[0].Parameters, c.Expected);
    }
    // Put back after the row with real revenue, since the last report is expected to carry
    // test_mode 1.
    config->TestMode = true;
    recorder.Clear();
    // A callback without a record must still be reported, with its own reason, and must not be
    // dropped silently.
    sdk->RaiseRevenueWithoutRecord(Delivery::InCall);
    Frame();
    EXPECT_EQ(recorder.Only("ad_revenue_invalid"),
              (Params{{"ad_platform", "local"}, {"reason", "missing_payload"}, {"test_mode", "1"}}));
}

TEST(AdRevenueTelemetryText, KeepsWholeCodePointsAndNamesFormats) {
    // 101 characters in 102 bytes. The cut keeps the first 100 characters, the two-byte letter
    // included; a cut at 100 bytes would split that letter and leave broken UTF-8.
    std::string mixed = std::string(99, 'a') + "Ж" + "x";
    EXPECT_EQ(AdRevenueTelemetry::Text(mixed), std::string(99, 'a') + "Ж");
    // Exactly at the limit, so nothing is cut.
    EXPECT_EQ(AdRevenueTelemetry::Text(std::string(100, 'b')), std::string(100, 'b'));
    EXPECT_EQ(AdRevenueTelemetry::Text("\t \n"), "unknown");
    EXPECT_EQ(AdRevenueTelemetry::Text(""), "unknown");
    // Case does not matter, a trailing video is dropped, and it may be joined by an underscore, a
    // hyphen or a space. Whatever is not recognised becomes unknown, so the reports keep to a
    // small set of formats.
    const std::pair<const char*, const char*> formats[] = {{"rewarded_video", "rewarded"},
                                                           {"REWARDED-VIDEO", "rewarded"},
                                                           {"Interstitial Video", "interstitial"},
                                                           {"interstitial", "interstitial"},
                                                           {"banner", "banner"},
                                                           {"MREC", "mrec"},
                                                           {"native", "unknown"},
                                                           {"", "unknown"}};
    for (const auto& [value, format] : formats) EXPECT_EQ(AdRevenueTelemetry::NormalizeFormat(value), format) << value;
    // Only the capital of this pair counts, so a currency must be put into capitals before its
    // letters are checked.
    EXPECT_TRUE(AdRevenueTelemetry::IsLetter('Q'));
    EXPECT_FALSE(AdRevenueTelemetry::IsLetter('q'));
}

TEST_F(AdsRuntimeTest, AnalyticsConsentFollowsTheConsentStatusAndThePurposeText) {
    struct Case {
        const char* Name;
        ConsentStatus Status;
        // One character per purpose, the first for purpose 1. So 1011 grants although the second
        // is refused, and 0111 refuses although the rest are granted.
        std::string Purposes;
        bool StoreThrows;
        bool Granted;
    };
    // Consent is granted when it is not required, or when it was obtained and purpose 1 is stored
    // as granted. The last two rows store a 1 and are still refused, so the stored text counts
    // only after the status says obtained.
    const Case cases[] = {
        {"not required", ConsentStatus::NotRequired, "", false, true},
        {"obtained, purpose 1 granted", ConsentStatus::Obtained, "1011", false, true},
        {"obtained, purpose 1 refused", ConsentStatus::Obtained, "0111", false, false},
        {"obtained, nothing stored", ConsentStatus::Obtained, "", false, false},
        {"obtained, store unreadable", ConsentStatus::Obtained, "1", true, false},
        {"required", ConsentStatus::Required, "1", false, false},
        {"undetermined", ConsentStatus::Undetermined, "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ResetStatics();
        Runtime::Telemetry::GameTelemetry::Install(&recorder);
        sdk = std::make_shared<ScriptedAdsSdk>();
        // The status and the store are filled in before Ready, because consent is read while the
        // SDK's answer is handled.
        sdk->Consent = c.Status;
        store.Text = c.Purposes;
        store.Throws = c.StoreThrows;
        Engine::CaptureLogScope log;
        Ready();
        // A refusal is a definite false and not an empty value, so analytics is not left waiting.
        // A store that cannot be read also ends as false.
        EXPECT_EQ(AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(c.Granted));
        if (c.StoreThrows) {
            EXPECT_TRUE(log.Contains("[Ads] Could not read TCF consent: "));
        }
        Engine::Destroy(runtime->GetGameObject());
        Frame();
        runtime = nullptr;
    }
    store.Throws = false;
}

TEST_F(AdsRuntimeTest, ThePrivacyFormPausesTheGameAndItsDismissalPublishesTheNewAnswer) {
    sdk->Consent = ConsentStatus::Obtained;
    sdk->PrivacyOptions = PrivacyOptionsStatus::Required;
    // Starts as a refusal, so the change to granted can only come from reading the store again
    // after the form.
    store.Text = "0";
    sdk->OnShowPrivacyForm = [this] {
        store.Text = "1111";
        // The form closes with an error, and the answer must be read again all the same: an error
        // is logged but does not cancel the new choice.
        sdk->Deliver(Delivery::Worker, [this] { sdk->FormDismissed.Raise(Engine::Ads::FormError{"Timeout"}); });
    };
    Ready();
    EXPECT_TRUE(runtime->PrivacyOptionsRequired());
    EXPECT_EQ(AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(false));
    Engine::CaptureLogScope log;
    runtime->ShowPrivacyOptions();
    EXPECT_TRUE(runtime->PrivacyFormShown());
    EXPECT_TRUE(runtime->HoldsPause());
    EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused());
    runtime->ShowPrivacyOptions(); // already on screen
    // The dismissal was raised inside the show call but only queued, which is why the form still
    // counted as shown above.
    Frame();
    EXPECT_FALSE(runtime->PrivacyFormShown());
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(true));
    EXPECT_TRUE(log.Contains("[Ads] Privacy form: Timeout"));
    const auto calls = sdk->Calls();
    // The second call came while the form was up and must not reach the SDK.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowPrivacyOptionsForm"), 1);
}

TEST_F(AdsRuntimeTest, ThePrivacyFormIsRefusedWhileAnythingElseHoldsTheScreen) {
    struct Case {
        const char* Name;
        std::function<void(AdsRig&)> Arrange;
    };
    const Case cases[] = {
        {"not required", [](AdsRig& rig) { rig.runtime->SetPrivacyOptionsRequired(false); }},
        {"an interstitial in flight",
         [](AdsRig& rig) {
             rig.runtime->Pacing().ActiveSeconds = 1000;
             rig.runtime->TryShow(false);
         }},
        {"a second chance loading", [](AdsRig& rig) { rig.runtime->RequestSecondChance([] {}, [](bool) {}, [] {}); }},
        {"the SDK initialising",
         [](AdsRig& rig) {
             // Leaves the runtime in the middle of a start. Both types lose their initialised
             // state, the false answer is taken in the next frame, and 61 s pass the 60 s retry
             // delay, so a second start begins.
             rig.sdk->Interstitial.Initialized = false;
             rig.sdk->Rewarded.Initialized = false;
             rig.sdk->AnswerInitialized(Delivery::InCall, false);
             rig.Frame();
             rig.Advance(61);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        sdk = std::make_shared<ScriptedAdsSdk>();
        sdk->PrivacyOptions = PrivacyOptionsStatus::Required;
        Ready();
        // Cleared before the row is arranged, so the second start in the last row gets no answer
        // and the runtime stays in its initialising state.
        sdk->OnInitialize = nullptr;
        c.Arrange(*this);
        runtime->ShowPrivacyOptions();
        EXPECT_FALSE(runtime->PrivacyFormShown());
        const auto calls = sdk->Calls();
        // The flag alone could be false although the SDK was called, so the call list is checked
        // too.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "ShowPrivacyOptionsForm"), 0);
        Engine::Destroy(runtime->GetGameObject());
        Frame();
        runtime = nullptr;
    }
}

TEST_F(AdsRuntimeTest, AThrowingCallbackResetsOnlyWhatItOwned) {
    sdk->PrivacyOptions = PrivacyOptionsStatus::Required;
    // Does nothing, so the form stays on screen until the test raises the dismissal itself.
    sdk->OnShowPrivacyForm = [] {};
    Ready();
    runtime->ShowPrivacyOptions();
    ASSERT_TRUE(runtime->PrivacyFormShown());
    // Another initialised answer whose handling throws while the form is on screen: the form
    // keeps its pause, and its dismissal is still read.
    sdk->StateThrows = true;
    sdk->AnswerInitialized(Delivery::Worker, true);
    // Queued behind the throwing answer and run in the same frame, so it shows that one exception
    // does not discard the rest of the queue.
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialExpired.Raise(); });
    Frame();
    sdk->StateThrows = false;
    EXPECT_EQ(AdsRuntime::Status(), "Interstitial expired; loading replacement") << "the next action still ran";
    EXPECT_TRUE(runtime->PrivacyFormShown());
    EXPECT_TRUE(runtime->HoldsPause());
    // The failed answer belonged to the start-up, so that state is cleared while the form's pause
    // stays.
    EXPECT_FALSE(runtime->IsInitializing());
    // Changed before the dismissal, so the granted consent at the end proves that the status was
    // read again after the earlier exception.
    sdk->Consent = ConsentStatus::NotRequired;
    sdk->Deliver(Delivery::Worker, [this] { sdk->FormDismissed.Raise(std::nullopt); });
    Frame();
    EXPECT_FALSE(runtime->PrivacyFormShown());
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(AnalyticsRuntime::AnalyticsConsent(), std::optional<bool>(true));
}

} // namespace
