/*
 * Drives the ads runtime through interstitial breaks against a scripted SDK and checks what it
 * decides, which telemetry it records and when it holds the game. A test builds a clean runtime
 * with Fresh, clears a wave to open a break, then steps frames or simulated seconds. SDK callbacks
 * are delivered as from a worker thread, so a frame has to run before their effect can be checked.
 * The pause, the control lock, the pacing seconds and the recorded events are the shared state
 * that the tests follow from request to close, time-out or failure.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Runtime/AnalyticsIntegration/AdsRig.h"

namespace {

using namespace AdsTests;
using Runtime::Environment::SimulationPause;

class AdsInterstitialTest : public AdsRig {
public:
    // A fresh runtime, ready, with a scene attached and ActiveSeconds as given.
    void Fresh(double activeSeconds) {
        // The teardown order matters: the bridge is disposed while its scene parts still exist,
        // then the runtime object is destroyed and given a frame to go, and only then are the
        // statics reset. On the first call there may be neither parts nor runtime, hence the null
        // checks.
        if (parts && parts->bridge) parts->bridge->Dispose();
        parts.reset();
        if (runtime) {
            Engine::Destroy(runtime->GetGameObject());
            Frame();
            runtime = nullptr;
        }
        ResetStatics();
        Runtime::Telemetry::GameTelemetry::Install(&recorder);
        sdk = std::make_shared<ScriptedAdsSdk>();
        Ready();
        LoadScene();
        runtime->Pacing().ActiveSeconds = activeSeconds;
        // Cleared last, so events recorded during start-up and scene loading don't reach a test's
        // expected list.
        recorder.Clear();
    }
    // The parameters expected on an interstitial's own events. The wave number stays with the
    // advert from request to close, even when callbacks come late.
    Params Wave(int wave, const std::string& placement = "wave_end") {
        return Common({{"wave", std::to_string(wave)}}, "interstitial", placement);
    }
};

// Each row breaks one condition and leaves the others satisfied, so the recorded reason points to
// that condition alone. The busy rows use 1000 active seconds to keep the interval rule out of the
// way.
TEST_F(AdsInterstitialTest, DecidesEachClearedWaveByTheFirstRuleThatApplies) {
    struct Case {
        const char* Name;
        double Active;
        // May be null when the active time alone decides the case.
        std::function<void(AdsInterstitialTest&)> Arrange;
        std::string Text;
        std::string Reason; // empty: shown
        std::vector<std::string> Events;
    };
    // Declared outside the table because the pause row stores its lease here by reference; the
    // pause has to last beyond the Arrange call, through the wave and the checks.
    Engine::Lease held;
    // The interval is inclusive and its text truncates: 149.7 is reported as 149/150 and skipped,
    // while exactly 150 is shown. A refusal or a throw from the show call comes after ad_request
    // and adds ad_show_failed, but an unreadable SDK state stops the break before any request is
    // recorded. In the second chance row, the ad_request belongs to the rewarded advert.
    const Case cases[] = {
        {"another window",
         1000,
         [](AdsInterstitialTest& t) { t.windows->Open(static_cast<Runtime::UI::Windows::IWindow*>(t.other)); },
         "Skipped: gameplay/menu is busy",
         "gameplay_busy",
         {"ad_opportunity", "ad_skipped"}},
        {"no window",
         1000,
         [](AdsInterstitialTest& t) { t.windows->CloseAll(); },
         "Skipped: gameplay/menu is busy",
         "gameplay_busy",
         {"ad_opportunity", "ad_skipped"}},
        {"a simulation pause",
         1000,
         [&held](AdsInterstitialTest&) { held = SimulationPause::Acquire(nullptr, &held); },
         "Skipped: gameplay/menu is busy",
         "gameplay_busy",
         {"ad_opportunity", "ad_skipped"}},
        {"the run is over",
         1000,
         [](AdsInterstitialTest& t) { t.parts->gameOver.over = true; },
         "Skipped: gameplay/menu is busy",
         "gameplay_busy",
         {"ad_opportunity", "ad_skipped"}},
        {"a second chance loading",
         1000,
         [](AdsInterstitialTest& t) { t.runtime->RequestSecondChance([] {}, [](bool) {}, [] {}); },
         "Skipped: gameplay/menu is busy",
         "gameplay_busy",
         {"ad_reward_requested", "ad_opportunity", "ad_request", "ad_skipped"}},
        {"149.7 of 150 seconds",
         149.7,
         nullptr,
         "Skipped: interval 149/150 sec",
         "interval",
         {"ad_opportunity", "ad_skipped"}},
        {"shown", 150, nullptr, "Requested after wave", "", {"ad_opportunity", "ad_request"}},
        {"the SDK refuses",
         150,
         [](AdsInterstitialTest& t) { t.sdk->OnShowInterstitial = [] { return false; }; },
         "Skipped: interstitial not ready (SDK rejected interstitial show)",
         "not_ready",
         {"ad_opportunity", "ad_request", "ad_show_failed", "ad_skipped"}},
        {"the show throws",
         150,
         [](AdsInterstitialTest& t) { t.sdk->OnShowInterstitial = []() -> bool { throw std::runtime_error("boom"); }; },
         "Skipped: interstitial not ready (Ad show failed: boom)",
         "not_ready",
         {"ad_opportunity", "ad_request", "ad_show_failed", "ad_skipped"}},
        {"reading the SDK throws",
         150,
         [](AdsInterstitialTest& t) { t.sdk->StateThrows = true; },
         "Skipped: interstitial not ready (Ad show failed: SDK state unreadable)",
         "not_ready",
         {"ad_opportunity", "ad_skipped"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh(c.Active);
        if (c.Arrange) c.Arrange(*this);
        ClearWave(3);
        Frame();
        // Made readable again before the later checks, which step more frames on the same SDK.
        sdk->StateThrows = false;
        EXPECT_EQ(runtime->LastOpportunity(), c.Text);
        EXPECT_EQ(recorder.Names(), c.Events);
        if (recorder.Count("ad_opportunity") == 1) {
            // active_seconds is cut to whole seconds as well, so 149.7 is expected as 149.
            EXPECT_EQ(recorder.Only("ad_opportunity"),
                      Common({{"wave", "3"}, {"active_seconds", std::to_string(static_cast<int>(c.Active))}},
                             "interstitial", "wave_end"));
        }
        if (!c.Reason.empty()) {
            EXPECT_EQ(recorder.Only("ad_skipped"),
                      Common({{"reason", c.Reason}, {"wave", "3"}}, "interstitial", "wave_end"));
        }
        if (c.Reason.empty()) {
            EXPECT_EQ(recorder.Only("ad_request"), Wave(3));
            EXPECT_TRUE(runtime->HoldsPause());
            EXPECT_TRUE(runtime->HoldsControlLock());
            EXPECT_TRUE(parts->controls.IsMovementLocked());
            EXPECT_TRUE(parts->clock->IsPaused());
        }
        if (c.Reason == "not_ready") {
            EXPECT_FALSE(runtime->HoldsPause()) << "a refused show keeps no pause";
            const auto calls = sdk->Calls();
            // At most one, not exactly one: when reading the state throws, the show call may never
            // be reached.
            EXPECT_LE(std::count(calls.begin(), calls.end(), "ShowInterstitial"), 1) << "no second try in the window";
            // Six seconds outlast the five-second loading window, so a break that was still
            // pending would retry or record a second skip by now.
            Advance(6);
            EXPECT_EQ(recorder.Count("ad_skipped"), 1);
        }
        // Releases the simulation pause, which is global and would make the following cases busy
        // too.
        held.reset();
    }
}

TEST_F(AdsInterstitialTest, TheTutorialRuleAppliesOnlyWhileTheIntroQuestIsOpen) {
    // Added before Fresh so that the scene is loaded with the quest already open. With 1000 active
    // seconds the interval can't be what skips the advert.
    WithIntroQuest();
    Fresh(1000);
    ClearWave(1);
    Frame();
    EXPECT_EQ(runtime->LastOpportunity(), "Skipped: intro tutorial is not complete");
    EXPECT_EQ(recorder.Only("ad_skipped"), Common({{"reason", "tutorial"}, {"wave", "1"}}, "interstitial", "wave_end"));

    // Day one done: the same break shows an advert.
    ASSERT_TRUE(quests->StartQuest(intro.get()));
    // One unit of progress on the first step completes the whole quest.
    ASSERT_TRUE(quests->AddStepProgress(intro.get(), intro->StepAt(0), 1));
    ASSERT_TRUE(quests->IsQuestCompleted(intro.get()));
    recorder.Clear();
    ClearWave(2);
    Frame();
    EXPECT_EQ(runtime->LastOpportunity(), "Requested after wave");

    // With the rule off the open quest does not matter.
    intro.reset();
    // Puts an open quest in place again, so only the switched-off rule can explain the advert that
    // follows.
    WithIntroQuest();
    config->SkipIntroTutorial = false;
    Fresh(1000);
    ClearWave(1);
    Frame();
    EXPECT_EQ(runtime->LastOpportunity(), "Requested after wave");
}

TEST_F(AdsInterstitialTest, AnAdvertNotLoadedWithinFiveSecondsEndsNotReadyWithTheStatus) {
    Fresh(1000);
    // The break stays pending while the advert is missing: still waiting at 4.75 s, given up by
    // 5.25 s.
    sdk->Interstitial.Loaded = false;
    ClearWave(2);
    Advance(4.75);
    EXPECT_TRUE(runtime->BreakPending());
    Advance(0.5);
    EXPECT_FALSE(runtime->BreakPending());
    EXPECT_EQ(runtime->LastOpportunity(), "Skipped: interstitial not ready (" + AdsRuntime::Status() + ")");
    EXPECT_EQ(recorder.Only("ad_skipped"),
              Common({{"reason", "not_ready"}, {"wave", "2"}}, "interstitial", "wave_end"));
}

TEST_F(AdsInterstitialTest, AShownCallbackThatNeverComesEndsAfterFifteenSecondsWithAQuarantine) {
    Fresh(1000);
    ClearWave(4);
    Frame();
    ASSERT_TRUE(runtime->HoldsPause());
    // The time-out is bracketed: the pause is held at about 14.5 s and gone by about 15.5 s.
    Advance(14.5);
    EXPECT_TRUE(runtime->HoldsPause());
    Advance(1);
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_FALSE(SimulationPause::IsPaused());
    EXPECT_EQ(AdsRuntime::Status(), "Ad callback timeout");
    // No ad_skipped here: the SDK had accepted the show, so the break ends as a failed show
    // instead.
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_opportunity", "ad_request", "ad_show_failed"}));
    EXPECT_EQ(recorder.events.back().Parameters, Wave(4));
    EXPECT_TRUE(runtime->LateAdPossible());

    // For 120 s no rewarded advert may start; the quarantine ends only in the foreground.
    EXPECT_FALSE(runtime->RequestSecondChance([] {}, [](bool) {}, [] {}));
    Advance(100);
    EXPECT_FALSE(runtime->RequestSecondChance([] {}, [](bool) {}, [] {}));
    runtime->OnApplicationPause(true);
    // About 150 s have now passed since the time-out, more than the 120 s needed, yet the
    // quarantine stands while the application is paused. Background time does count, because a
    // single frame after the return is enough to end it.
    Advance(50);
    EXPECT_FALSE(runtime->RequestSecondChance([] {}, [](bool) {}, [] {}));
    EXPECT_EQ(recorder.Count("ad_late_quarantine_expired"), 0);
    runtime->OnApplicationPause(false);
    Frame();
    EXPECT_EQ(recorder.Only("ad_late_quarantine_expired"), Common({}, "interstitial"));
    EXPECT_TRUE(runtime->RequestSecondChance([] {}, [](bool) {}, [] {}));
}

TEST_F(AdsInterstitialTest, ALateShownCallbackPausesTheGameAgainUntilItCloses) {
    Fresh(1000);
    ClearWave(5);
    // One second past the 15 s time-out, so the advert has been given up but may still appear.
    Advance(16);
    ASSERT_TRUE(runtime->LateAdPossible());
    recorder.Clear();
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialShown.Raise(); });
    Frame();
    EXPECT_TRUE(runtime->HoldsPause());
    EXPECT_TRUE(parts->clock->IsPaused());
    // The awaited advert has arrived, so it is handled as a shown one and no longer as a possible
    // late one.
    EXPECT_FALSE(runtime->LateAdPossible());
    EXPECT_EQ(recorder.Only("ad_shown"), Wave(5));
    // Pacing restarts when the advert is shown, not when it was requested or given up.
    EXPECT_EQ(runtime->Pacing().ActiveSeconds, 0.0);
    Advance(30);
    EXPECT_TRUE(runtime->HoldsPause()) << "shown: the 15 s time-out is over";
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialClosed.Raise(); });
    Frame();
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(recorder.Only("ad_closed"), Wave(5));
}

TEST_F(AdsInterstitialTest, AShownAdvertThatNeverClosesIsGivenUpAfterTwoMinutesInTheForeground) {
    Fresh(1000);
    // The shown callback is queued from inside the show call itself, and the second frame below
    // gives the runtime a chance to handle it.
    sdk->OnShowInterstitial = [this] {
        sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialShown.Raise(); });
        return true;
    };
    ClearWave(6);
    Frame();
    Frame();
    ASSERT_EQ(recorder.Count("ad_shown"), 1);
    runtime->OnApplicationFocus(false);
    // 300 s is well over the two-minute limit, but none of it counts without focus. The limit then
    // falls between 119.5 s and 120.5 s of focused time.
    Advance(300);
    runtime->OnApplicationFocus(true);
    EXPECT_TRUE(runtime->HoldsPause()) << "time without focus does not count";
    Advance(119.5);
    EXPECT_TRUE(runtime->HoldsPause());
    Advance(1);
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(recorder.events.back().Name, "ad_show_failed");
    EXPECT_EQ(AdsRuntime::Status(), "Ad callback timeout");
    EXPECT_TRUE(runtime->LateAdPossible());
}

TEST_F(AdsInterstitialTest, ARunOfLoadFailuresIsReportedOnceAndItsEndOnceWithTheAttempts) {
    Fresh(0);
    Engine::CaptureLogScope log;
    // Three failures arrive in one batch and give a single ad_load_failed. The count is kept and
    // reported as attempts=3 by the first successful load, ahead of ad_loaded.
    for (int i = 0; i < 3; ++i) sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialFailedToLoad.Raise(); });
    Frame();
    EXPECT_EQ(recorder.Only("ad_load_failed"), Common({{"adapters", "scripted"}}, "interstitial"));
    EXPECT_TRUE(log.Contains("[Ads] Load failure. Test=True; adapters=scripted"));
    EXPECT_EQ(AdsRuntime::Status(), "Interstitial load failed; SDK will retry (check local log)");
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialLoaded.Raise(false); });
    Frame();
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_load_failed", "ad_load_recovered", "ad_loaded"}));
    EXPECT_EQ(recorder.Only("ad_load_recovered"), Common({{"attempts", "3"}}, "interstitial"));
    EXPECT_EQ(recorder.Only("ad_loaded"), Common({{"is_precache", "0"}}, "interstitial"));
    EXPECT_EQ(AdsRuntime::Status(), "Test interstitial loaded");

    // An unreadable adapter list is named "unknown".
    recorder.Clear();
    // The load above closed the first run of failures, so this failure starts a new one and is
    // reported again. The throwing network list costs only the adapter names, not the event.
    sdk->NetworksThrow = true;
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialFailedToLoad.Raise(); });
    Frame();
    EXPECT_EQ(recorder.Only("ad_load_failed"), Common({{"adapters", "unknown"}}, "interstitial"));
    EXPECT_TRUE(log.Contains("[Ads] Network diagnostics: no adapters list"));
}

TEST_F(AdsInterstitialTest, OnlyActivePlayInTheForegroundCountsTowardThePacing) {
    Fresh(0);
    Advance(10);
    EXPECT_NEAR(runtime->Pacing().ActiveSeconds, 10.0, 1e-6);
    // A two-second frame adds just 0.25, taking the total from 10 to 10.25, so a hitch can't bring
    // an advert closer.
    Frame(2.0f);
    EXPECT_NEAR(runtime->Pacing().ActiveSeconds, 10.25, 1e-6) << "a long frame counts a quarter second";
    // Three blocks of 10 s follow, under another window, with the application paused and with the
    // run over. Each condition is undone before the next, and the total must still be 10.25.
    windows->Open(static_cast<Runtime::UI::Windows::IWindow*>(other));
    Advance(10);
    windows->Open(static_cast<Runtime::UI::Windows::IWindow*>(hud));
    runtime->OnApplicationPause(true);
    Advance(10);
    runtime->OnApplicationPause(false);
    parts->gameOver.over = true;
    Advance(10);
    parts->gameOver.over = false;
    EXPECT_NEAR(runtime->Pacing().ActiveSeconds, 10.25, 1e-6);
    // Under the advert's own pause nothing counts, and it restarts from 0 when shown.
    runtime->Pacing().ActiveSeconds = 150;
    ClearWave(1);
    Frame();
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialShown.Raise(); });
    Advance(10);
    EXPECT_EQ(runtime->Pacing().ActiveSeconds, 0.0);
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialClosed.Raise(); });
    Frame();
    Advance(5);
    // The tolerance is wider than above because the frame that handles the close may or may not
    // count.
    EXPECT_NEAR(runtime->Pacing().ActiveSeconds, 5.0, 0.3);
}

TEST_F(AdsInterstitialTest, AReloadUnderAnAdvertMovesThePauseToTheNewScene) {
    Fresh(1000);
    ClearWave(2);
    Frame();
    // The runtime outlives the scene, so the advert in flight must carry its holds across the
    // reload.
    ASSERT_TRUE(runtime->HoldsPause());
    // The old scene's clock and lock service are destroyed before the new bridge attaches.
    LoadScene();
    EXPECT_TRUE(runtime->HoldsPause());
    EXPECT_TRUE(parts->clock->IsPaused()) << "the pause moved to the new clock";
    EXPECT_TRUE(parts->controls.IsMovementLocked()) << "and to the new lock service";
    EXPECT_TRUE(SimulationPause::IsPaused());
    // Closing without a shown callback is enough to release everything, now on the new scene's
    // clock and lock service.
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialClosed.Raise(); });
    Frame();
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_FALSE(parts->clock->IsPaused());
    EXPECT_FALSE(parts->controls.IsMovementLocked());
    EXPECT_FALSE(SimulationPause::IsPaused());
}

TEST_F(AdsInterstitialTest, AThrowingCallbackEndsTheAdvertInFlightAndTheQueueGoesOn) {
    Fresh(1000);
    ClearWave(2);
    Frame();
    ASSERT_TRUE(runtime->HoldsPause());
    recorder.Clear();
    // The first queued callback throws while being handled, which ends the current advert with one
    // ad_show_failed. The expiry queued behind it is still processed in the same frame, as the
    // final status shows.
    sdk->StateThrows = true;
    sdk->AnswerInitialized(Delivery::Worker, true); // its handling reads the SDK
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialExpired.Raise(); });
    Frame();
    sdk->StateThrows = false;
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_show_failed"}));
    EXPECT_EQ(AdsRuntime::Status(), "Interstitial expired; loading replacement");
}

TEST_F(AdsInterstitialTest, TheManualTestAdvertNeedsTestModeAndAnInitialisedSdk) {
    // Zero active seconds and no cleared wave: the manual advert skips the pacing and is recorded
    // as wave 0 under its own placement.
    Fresh(0);
    runtime->ShowTestAd();
    EXPECT_EQ(runtime->LastOpportunity(), "Manual test requested");
    EXPECT_EQ(recorder.Only("ad_request"), Wave(0, "manual_test"));
    // Ends the first advert, so the second request meets only the missing load and not an advert
    // in flight.
    sdk->Deliver(Delivery::Worker, [this] { sdk->InterstitialClosed.Raise(); });
    Frame();
    sdk->Interstitial.Loaded = false;
    runtime->ShowTestAd();
    EXPECT_EQ(runtime->LastOpportunity(), "Test requested: ad has not loaded yet (see status above)");
}

} // namespace
