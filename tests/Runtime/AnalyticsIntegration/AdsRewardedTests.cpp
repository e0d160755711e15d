/*
 * Drives the rewarded second-chance flow from request to final callback and checks what the
 * caller, the telemetry and the pause each see. A test builds a runtime with a scene, starts a
 * flow whose callbacks write their names into a shared list, feeds SDK events in from a worker
 * thread and then compares that list with the recorded events. The fixture outlives the rows of a
 * table, so each row rebuilds the runtime first; otherwise a flow, a pause or a quarantine from
 * one row would decide the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Runtime/AnalyticsIntegration/AdsRig.h"

namespace {

using namespace AdsTests;
using Runtime::Environment::SimulationPause;

class AdsRewardedTest : public AdsRig {
public:
    // Rebuilds the rig inside one test. The old bridge is disposed while its scene still exists,
    // then the old runtime goes, then the statics are reset, and only after that are a new SDK,
    // runtime and scene made. The recorder is cleared last, so events from start-up and scene load
    // never mix with those of the flow under test.
    void Fresh(bool initialised = true) {
        if (parts && parts->bridge) parts->bridge->Dispose();
        parts.reset();
        if (runtime) {
            Engine::Destroy(runtime->GetGameObject());
            // A frame passes between the destroy call and the reset of the statics, so the engine
            // can finish the removal before a new runtime is created.
            Frame();
            runtime = nullptr;
        }
        ResetStatics();
        // ResetStatics also resets the telemetry, so the recorder has to be installed again or the
        // flow's events would not be recorded.
        Runtime::Telemetry::GameTelemetry::Install(&recorder);
        // Replaced before Ready or Boot, because the platform hands out whatever SDK the rig holds
        // when it is asked.
        sdk = std::make_shared<ScriptedAdsSdk>();
        calls.clear();
        if (initialised) {
            Ready();
        } else {
            Boot();
        }
        LoadScene();
        recorder.Clear();
    }
    // Returns whether the runtime accepted the request. The callbacks append to one list, so a
    // comparison checks which ones ran, how often and in what order.
    bool Request() {
        return runtime->RequestSecondChance(
            [this] { calls.push_back("earned"); },
            [this](bool earned) { calls.push_back(earned ? "closed(true)" : "closed(false)"); },
            [this] { calls.push_back("unavailable"); });
    }
    // Handlers only queue what the SDK raises, so the effect shows after the frame stepped here.
    // Each call therefore also moves time on by 0.25 s.
    void Raise(std::function<void()> raise) {
        sdk->Deliver(Delivery::Worker, std::move(raise));
        Frame();
    }
    // The parameters expected on events of this flow. With a reason of load_failed the order is
    // ad_platform, test_mode, ad_format, placement, reason, and the order counts in the
    // comparison.
    Params Second(Params rest = {}) { return Common(std::move(rest), "rewarded", "second_chance"); }

    std::vector<std::string> calls;
};

TEST_F(AdsRewardedTest, EveryWayASecondChanceFailsNamesItsReasonAndCallsUnavailableThenClosed) {
    struct Case {
        const char* Name;
        bool Initialised;
        // May be null when the row needs no preparation; Then is called without a check, so each
        // row must supply one.
        std::function<void(AdsRewardedTest&)> Arrange; // before the request
        std::function<void(AdsRewardedTest&)> Then;    // after it, until the flow ends
        std::string Reason;
        std::vector<std::string> Events;
    };
    // The load waits run 8 s, which is 32 steps of 0.25 s, and the wait for a shown callback runs
    // 15.5 s, or 62 steps. The first two rows send the same events, so only the reason tells an
    // SDK that never started from an advert that never loaded.
    const Case cases[] = {
        {"the SDK never starts",
         false,
         nullptr,
         [](AdsRewardedTest& t) { t.Advance(8); },
         "sdk_not_ready",
         {"ad_reward_requested", "ad_load_timeout", "ad_reward_unavailable"}},
        {"nothing loads",
         true,
         [](AdsRewardedTest& t) { t.sdk->Rewarded.Loaded = false; },
         [](AdsRewardedTest& t) { t.Advance(8); },
         "load_timeout",
         {"ad_reward_requested", "ad_load_timeout", "ad_reward_unavailable"}},
        {"the SDK refuses",
         true,
         [](AdsRewardedTest& t) { t.sdk->OnShowRewarded = [] { return false; }; },
         [](AdsRewardedTest& t) { t.Frame(); },
         "show_rejected",
         {"ad_reward_requested", "ad_request", "ad_show_failed", "ad_reward_unavailable"}},
        {"the show throws",
         true,
         [](AdsRewardedTest& t) { t.sdk->OnShowRewarded = []() -> bool { throw std::runtime_error("boom"); }; },
         [](AdsRewardedTest& t) { t.Frame(); },
         "show_exception",
         {"ad_reward_requested", "ad_request", "ad_show_failed", "ad_reward_unavailable"}},
        {"no shown callback",
         true,
         nullptr,
         [](AdsRewardedTest& t) { t.Advance(15.5); },
         "show_timeout",
         {"ad_reward_requested", "ad_request", "ad_show_failed", "ad_reward_unavailable"}},
        {"the show fails",
         true,
         nullptr,
         [](AdsRewardedTest& t) {
             // This frame carries the accepted request to the show call, which is why ad_request
             // comes before ad_show_failed in the expected events.
             t.Frame();
             t.Raise([&t] { t.sdk->RewardedShowFailed.Raise(); });
         },
         "show_failed",
         {"ad_reward_requested", "ad_request", "ad_show_failed", "ad_reward_unavailable"}},
        {"a load failure while waiting",
         true,
         [](AdsRewardedTest& t) { t.sdk->Rewarded.Loaded = false; },
         [](AdsRewardedTest& t) { t.Raise([&t] { t.sdk->RewardedFailedToLoad.Raise(); }); },
         "load_failed",
         {"ad_reward_requested", "ad_load_failed", "ad_reward_unavailable"}},
        {"a queued callback throws",
         true,
         [](AdsRewardedTest& t) { t.sdk->Rewarded.Loaded = false; },
         [](AdsRewardedTest& t) {
             // Must stay set until Raise returns, because the handler reads the SDK state in the
             // frame stepped inside Raise, not at the moment of raising. The waiting flow then
             // ends with its own reason and without a load or show failure event.
             t.sdk->StateThrows = true;
             t.Raise([&t] { t.sdk->Initialized.Raise({}); });
             t.sdk->StateThrows = false;
         },
         "callback_exception",
         {"ad_reward_requested", "ad_reward_unavailable"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh(c.Initialised);
        if (c.Arrange) c.Arrange(*this);
        ASSERT_TRUE(Request());
        EXPECT_TRUE(runtime->RewardedBusy());
        // The refused request shares the callback list, so the exact comparison below also proves
        // that a refusal calls nothing back.
        EXPECT_FALSE(Request()) << "one flow at a time";
        c.Then(*this);
        // The reason to stop comes first and the closing call second, so a caller can treat closed
        // as the end of the flow.
        EXPECT_EQ(calls, (std::vector<std::string>{"unavailable", "closed(false)"}));
        EXPECT_EQ(recorder.Names(), c.Events);
        EXPECT_EQ(recorder.Only("ad_reward_unavailable"), Second({{"reason", c.Reason}}));
        EXPECT_FALSE(runtime->RewardedBusy());
        // The runtime's own hold and the global pause are checked apart, as one could be released
        // while the other stays.
        EXPECT_FALSE(runtime->HoldsPause());
        EXPECT_FALSE(SimulationPause::IsPaused());
    }
}

TEST_F(AdsRewardedTest, TimeAwayNeverCountsTowardTheWaits) {
    Fresh(true);
    // With nothing loaded the flow stays in its wait for an advert instead of going on to the
    // show.
    sdk->Rewarded.Loaded = false;
    ASSERT_TRUE(Request());
    Advance(5);
    host.NotifyPause(true); // reaches the runtime on its object kept across loads
    Advance(60);
    host.NotifyPause(false);
    host.NotifyFocus(false);
    Advance(60);
    host.NotifyFocus(true);
    // 5 s before and 2.75 s after the absences make 7.75 s in the foreground, just under the
    // limit. The next 0.5 s brings it to 8.25 s and ends the wait. If either absence of 60 s
    // counted, the flow would be over already.
    Advance(2.75);
    EXPECT_TRUE(runtime->RewardedBusy());
    EXPECT_TRUE(calls.empty());
    Advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"unavailable", "closed(false)"}));
}

TEST_F(AdsRewardedTest, AWatchedAdvertPaysOnceInEitherCallbackOrder) {
    struct Case {
        const char* Name;
        // Runs inside a single Raise, so both callbacks of a row are queued before the runtime
        // handles either.
        std::function<void(ScriptedAdsSdk&)> End;
    };
    const Case cases[] = {
        {"finished, then closed",
         [](ScriptedAdsSdk& s) {
             s.RewardedFinished.Raise();
             s.RewardedClosed.Raise(true);
         }},
        {"closed as finished only", [](ScriptedAdsSdk& s) { s.RewardedClosed.Raise(true); }},
        {"closed as finished, then a late finished",
         [](ScriptedAdsSdk& s) {
             // A close marked as finished already pays and ends the flow, so the finished callback
             // behind it must not pay a second time.
             s.RewardedClosed.Raise(true);
             s.RewardedFinished.Raise();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh(true);
        ASSERT_TRUE(Request());
        Frame();
        // The pause and the movement lock are taken with the show call, before the SDK reports the
        // advert as shown.
        EXPECT_TRUE(runtime->HoldsPause());
        EXPECT_TRUE(parts->controls.IsMovementLocked());
        Raise([this] { sdk->RewardedShown.Raise(); });
        Raise([this, &c] { c.End(*sdk); });
        EXPECT_EQ(calls, (std::vector<std::string>{"earned", "closed(true)"}));
        // The reward is reported before the close in each order, even when the SDK only raises a
        // close marked as finished.
        EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_reward_requested", "ad_request", "ad_shown",
                                                              "ad_reward_earned", "ad_closed"}));
        for (const auto& e : recorder.events) EXPECT_EQ(e.Parameters, Second()) << e.Name;
        EXPECT_FALSE(runtime->HoldsPause());
        EXPECT_FALSE(parts->controls.IsMovementLocked());
    }
}

TEST_F(AdsRewardedTest, AnAdvertClosedEarlyCallsOnlyClosed) {
    Fresh(true);
    ASSERT_TRUE(Request());
    Frame();
    Raise([this] { sdk->RewardedShown.Raise(); });
    Raise([this] { sdk->RewardedClosed.Raise(false); });
    // Leaving early is a normal end and not a failure, so neither the unavailable callback nor its
    // event appears.
    EXPECT_EQ(calls, (std::vector<std::string>{"closed(false)"}));
    EXPECT_EQ(recorder.Count("ad_closed"), 1);
    EXPECT_EQ(recorder.Count("ad_reward_unavailable"), 0);
    // The SDK reported the close, so no late advert is outstanding and the next request is
    // accepted at once.
    EXPECT_TRUE(Request()) << "and may be tried again";
}

TEST_F(AdsRewardedTest, ARequestDropsAPendingBreakAndIsRefusedWhileAnythingElseRuns) {
    Fresh(true);
    // Enough active time to satisfy the pacing, so that the cleared wave really leaves a break
    // pending for the request to drop.
    runtime->Pacing().ActiveSeconds = 1000;
    ClearWave(2);
    ASSERT_TRUE(runtime->BreakPending());
    ASSERT_TRUE(Request());
    EXPECT_FALSE(runtime->BreakPending());
    Frame();
    EXPECT_EQ(recorder.Count("ad_skipped"), 0) << "a dropped break sends nothing";

    struct Case {
        const char* Name;
        std::function<void(AdsRewardedTest&)> Arrange;
    };
    const Case cases[] = {
        {"not playing", [](AdsRewardedTest& t) { t.App().SetIsPlaying(false); }},
        {"adverts off", [](AdsRewardedTest& t) { t.config->Enabled = false; }},
        {"an interstitial in flight",
         [](AdsRewardedTest& t) {
             // The pacing must allow the interstitial, or TryShow would put nothing in flight and
             // the request would have no reason to be refused.
             t.runtime->Pacing().ActiveSeconds = 1000;
             t.runtime->TryShow(false);
         }},
        {"the privacy form",
         [](AdsRewardedTest& t) {
             // The form only opens when privacy options are required, so the flag is set before
             // the call.
             t.runtime->SetPrivacyOptionsRequired(true);
             t.runtime->ShowPrivacyOptions();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Fresh(true);
        c.Arrange(*this);
        EXPECT_FALSE(Request());
        EXPECT_FALSE(runtime->RequestSecondChance(
            nullptr, [](bool) {}, [] {}))
            << "no earned callback";
        EXPECT_TRUE(calls.empty());
        // The application and the config belong to the rig and survive Fresh, so they are put back
        // here. Otherwise the next row would be refused for the reason of an earlier one.
        App().SetIsPlaying(true);
        config->Enabled = true;
    }
}

TEST_F(AdsRewardedTest, AReloadWhileRequestedCallsNothingAndQuarantinesTheLateAdvert) {
    Fresh(true);
    ASSERT_TRUE(Request());
    Frame();
    ASSERT_TRUE(runtime->HoldsPause());
    // Loading disposes the old bridge in the middle of the flow. The caller's scene is gone, so no
    // callback may run, and the pause must not leak into the new scene.
    LoadScene();
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_FALSE(SimulationPause::IsPaused());
    // The show call was already made, so the SDK may still bring the advert up. New requests are
    // refused until that is settled.
    EXPECT_TRUE(runtime->LateRewardedPossible());
    EXPECT_FALSE(Request());

    // The late advert appears: the game pauses until it closes, and nothing is paid.
    recorder.Clear();
    Raise([this] { sdk->RewardedShown.Raise(); });
    EXPECT_TRUE(runtime->HoldsPause());
    // This is the clock of the new scene, so the late advert pauses the game through the bridge
    // attached after the reload.
    EXPECT_TRUE(parts->clock->IsPaused());
    // Even a close marked as finished pays nothing, since the request it belonged to ended with
    // the old scene. It does lift the quarantine, as the assertions below show.
    Raise([this] { sdk->RewardedClosed.Raise(true); });
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_shown", "ad_closed"}));
    EXPECT_FALSE(runtime->LateRewardedPossible());
    EXPECT_TRUE(Request());
}

TEST_F(AdsRewardedTest, AQuarantineEndsAfterTwoMinutesAndAShownAdvertIsGivenUpAfterTwoMore) {
    Fresh(true);
    ASSERT_TRUE(Request());
    // 64 steps run past the wait for a shown callback. The flow has failed by then, but the advert
    // may still appear, so the quarantine begins.
    Advance(16);
    ASSERT_TRUE(runtime->LateRewardedPossible());
    recorder.Clear();
    Advance(120.5);
    // The event names the format but no placement.
    EXPECT_EQ(recorder.Only("ad_late_quarantine_expired"), Common({}, "rewarded"));

    // Shown, earned, then never closed: after 120 s in the foreground the flow ends as earned.
    calls.clear();
    ASSERT_TRUE(Request());
    Frame();
    Raise([this] { sdk->RewardedShown.Raise(); });
    Raise([this] { sdk->RewardedFinished.Raise(); });
    Advance(119);
    EXPECT_TRUE(runtime->HoldsPause());
    // 119 s and 1.5 s add up to 120.5 s, which is past the two minutes that a shown advert is
    // given to close.
    Advance(1.5);
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_EQ(calls, (std::vector<std::string>{"earned", "closed(true)"}));
    // The abandoned advert may still be on screen, so giving it up starts a new quarantine.
    EXPECT_TRUE(runtime->LateRewardedPossible());

    // Shown, not earned, never closed: unavailable with the time-out.
    Advance(121);
    calls.clear();
    recorder.Clear();
    // Accepted only because the 121 s just stepped have run out the quarantine left by the
    // previous flow.
    ASSERT_TRUE(Request());
    Frame();
    Raise([this] { sdk->RewardedShown.Raise(); });
    Advance(121);
    EXPECT_EQ(calls, (std::vector<std::string>{"unavailable", "closed(false)"}));
    // The reason is the same as for an advert that was never shown.
    EXPECT_EQ(recorder.Only("ad_reward_unavailable"), Second({{"reason", "show_timeout"}}));
}

TEST_F(AdsRewardedTest, LoadsAndTheirFailuresAreReportedPerRun) {
    Fresh(true);
    // Two failures in a row give one ad_load_failed event. The load that follows reports the run
    // as attempts 2 and then sends its own event, so three callbacks make three events of
    // different kinds.
    for (int i = 0; i < 2; ++i) Raise([this] { sdk->RewardedFailedToLoad.Raise(); });
    Raise([this] { sdk->RewardedLoaded.Raise(true); });
    EXPECT_EQ(recorder.Names(), (std::vector<std::string>{"ad_load_failed", "ad_load_recovered", "ad_loaded"}));
    EXPECT_EQ(recorder.Only("ad_load_failed"), Common({}, "rewarded"));
    EXPECT_EQ(recorder.Only("ad_load_recovered"), Common({{"attempts", "2"}}, "rewarded"));
    EXPECT_EQ(recorder.Only("ad_loaded"), Common({{"is_precache", "1"}}, "rewarded"));
}

} // namespace
