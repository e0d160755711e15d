/*
 * Drives the local advert SDK on a bare host, where host steps run the advert's countdown while
 * loading and event delivery go on in real time on a worker thread. Make subscribes to the events,
 * initializes the SDK and waits for both advert types to load. A test then shows an advert or the
 * consent form, advances the host or presses a button, and compares the ordered event list.
 * Options have to be set before the SDK is built. The list is shared between threads, so a mutex
 * guards it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Ads/LocalAdPlaceholder.h"
#include "Engine/Ads/LocalAdsSdk.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"

namespace {

using Engine::Ads::AdType;
using Engine::Ads::LocalAdsSdk;

// The stand-in on a bare host; what it raises (on its worker thread) is kept in order.
class LocalAdsSdkTest : public ::testing::Test {
protected:
    LocalAdsSdkTest() {
        // With both delays at zero, the waits in the tests last only as long as the worker needs.
        options.InitializeDelaySeconds = 0.0;
        options.LoadDelaySeconds = 0.0;
    }
    // Has to return void, because ASSERT_TRUE leaves the function with a plain return.
    void Make() {
        sdk = std::make_unique<LocalAdsSdk>(host.Scenes(), store, options);
        auto keep = [this](const std::string& name) {
            // Handlers run on the worker while the test thread may be reading the list in Raised.
            std::lock_guard lock(mutex);
            raised.push_back(name);
            // Once set, the flag stays set, so a single event on the test's own thread is enough
            // to be noticed at the end.
            if (std::this_thread::get_id() == main) onMain = true;
        };
        // Subscriptions come before Initialize; with no delay, the first event could otherwise be
        // raised before anyone listens.
        subs.push_back(sdk->Initialized.Add([keep](const std::vector<std::string>&) { keep("initialized"); }));
        subs.push_back(sdk->InterstitialShown.Add([keep] { keep("interstitial shown"); }));
        subs.push_back(sdk->InterstitialClosed.Add([keep] { keep("interstitial closed"); }));
        subs.push_back(sdk->RewardedShown.Add([keep] { keep("rewarded shown"); }));
        subs.push_back(sdk->RewardedFinished.Add([keep] { keep("rewarded finished"); }));
        subs.push_back(
            sdk->RewardedClosed.Add([keep](bool finished) { keep(finished ? "closed(true)" : "closed(false)"); }));
        subs.push_back(sdk->RevenueReceived.Add([keep](const Engine::Ads::AdRevenueInfo* info) {
            keep("revenue " + (info ? info->AdType + " " + info->Currency : std::string("none")));
        }));
        subs.push_back(
            sdk->ConsentManager()->FormDismissed.Add([keep](const std::optional<Engine::Ads::FormError>& error) {
                keep(error ? "dismissed with error" : "dismissed");
            }));
        sdk->Initialize("key", {AdType::Interstitial, AdType::Rewarded});
        ASSERT_TRUE(WaitFor([this] { return sdk->IsLoaded(AdType::Interstitial) && sdk->IsLoaded(AdType::Rewarded); }));
    }
    // Polls in real time, 300 times 10 ms or about three seconds at most, and asks once more at
    // the end so that the result reflects the final state. Host time does not move meanwhile.
    static bool WaitFor(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return done();
    }
    // Raised events after the named one, once it has come.
    std::vector<std::string> Raised(std::size_t count) {
        // Waits for a number of events, not for a named one. The whole list is returned even if
        // the wait runs out, so missing or surplus events appear in the caller's comparison. The
        // lock is taken anew for each poll, which lets the worker append in between.
        WaitFor([this, count] {
            std::lock_guard lock(mutex);
            return raised.size() >= count;
        });
        std::lock_guard lock(mutex);
        return raised;
    }
    void Advance(double seconds) {
        // Adding 0.5 rounds to the nearest step, so 3.8 seconds gives 38 steps of 0.1 even if the
        // product falls just under 38.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i) host.Step(0.1f);
    }

    Engine::Host host;
    Engine::Ads::MemoryTcfConsentStore store;
    Engine::Ads::LocalAdsOptions options;
    // Members are destroyed in reverse order, so the SDK goes before the options, store and host
    // declared above it.
    std::unique_ptr<LocalAdsSdk> sdk;
    std::vector<Engine::Subscription> subs;
    std::mutex mutex;
    std::vector<std::string> raised;
    std::thread::id main = std::this_thread::get_id();
    std::atomic<bool> onMain{false};
};

TEST_F(LocalAdsSdkTest, AnInterstitialCountsDownFourSecondsOnItsOwnTopCanvasThenCloses) {
    Make();
    ASSERT_TRUE(sdk->ShowInterstitial());
    EXPECT_FALSE(sdk->ShowInterstitial()) << "one at a time";
    ASSERT_NE(sdk->Placeholder(), nullptr);
    EXPECT_EQ(sdk->Placeholder()->GetGameObject().GetScene(), &host.Scenes().PersistentScene());
    Advance(3.8);
    EXPECT_NE(sdk->Placeholder(), nullptr);
    // With 0.2 s left the text still says 1, so the remaining time is rounded up.
    EXPECT_EQ(sdk->Placeholder()->CountdownText(), "Осталось 1 с");
    // Brings the total to 4.1 s, just past the four-second end.
    Advance(0.3);
    EXPECT_EQ(Raised(5), (std::vector<std::string>{"initialized", "interstitial shown", "revenue INTERSTITIAL USD",
                                                   "interstitial closed"}));
    EXPECT_FALSE(onMain) << "raised on the worker thread";
    EXPECT_TRUE(WaitFor([this] { return sdk->IsLoaded(AdType::Interstitial); })) << "a replacement loads";
}

TEST_F(LocalAdsSdkTest, ARewardedAdvertPaysAfterSixSecondsAndNotWhenClosedSooner) {
    struct Case {
        const char* Name;
        bool Touch;
        double Watch;
        bool Press;
        std::vector<std::string> Ends;
    };
    const Case cases[] = {
        {"watched", false, 6.1, false, {"rewarded finished", "closed(true)"}},
        {"its button", false, 2.0, true, {"closed(false)"}},
        {"a tap in touch mode", true, 2.0, true, {"closed(false)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The old subscriptions go before their SDK, and the list is emptied after both, so each
        // case starts from its own "initialized".
        subs.clear();
        sdk.reset();
        raised.clear();
        // Make passes the options to the constructor, so the mode is set first. The captured case
        // lives in the array and outlasts the SDK's use of it in this pass.
        options.TouchMode = [&c] { return c.Touch; };
        Make();
        ASSERT_TRUE(sdk->ShowRewardedVideo());
        Advance(c.Watch);
        if (c.Press) {
            Engine::UI::Button* button = c.Touch ? sdk->Placeholder()->TapArea() : sdk->Placeholder()->PrimaryButton();
            ASSERT_NE(button, nullptr);
            button->OnClick().Raise();
        }
        // Revenue is reported on showing, so it is expected even when the advert is closed after 2
        // s and pays no reward.
        std::vector<std::string> expected{"initialized", "rewarded shown", "revenue REWARDED_VIDEO USD"};
        expected.insert(expected.end(), c.Ends.begin(), c.Ends.end());
        EXPECT_EQ(Raised(expected.size()), expected);
        EXPECT_EQ(sdk->Placeholder(), nullptr);
    }
}

TEST_F(LocalAdsSdkTest, TheConsentFormStoresTheAnswerBeforeItIsDismissed) {
    Make();
    EXPECT_EQ(sdk->ConsentManager()->GetConsentStatus(), Engine::Ads::ConsentStatus::Obtained);
    EXPECT_EQ(sdk->ConsentManager()->GetPrivacyOptionsStatus(), Engine::Ads::PrivacyOptionsStatus::Required);
    for (const bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        // Make has already left "initialized" in the list; without clearing it, Raised(1) would
        // return at once instead of waiting for the dismissal.
        raised.clear();
        sdk->ConsentManager()->ShowPrivacyOptionsForm();
        ASSERT_NE(sdk->Placeholder(), nullptr);
        (allow ? sdk->Placeholder()->PrimaryButton() : sdk->Placeholder()->SecondaryButton())->OnClick().Raise();
        EXPECT_EQ(Raised(1), (std::vector<std::string>{"dismissed"}));
        // Only the first character is compared: 1 for consent, 0 for refusal. The second pass also
        // shows that a later answer replaces the earlier one.
        EXPECT_EQ(store.Text.substr(0, 1), allow ? "1" : "0");
    }
}

TEST_F(LocalAdsSdkTest, WithoutFillNothingEverLoads) {
    options.NoFill = true;
    // Built without Make, which would fail here while waiting for adverts to load.
    sdk = std::make_unique<LocalAdsSdk>(host.Scenes(), store, options);
    sdk->Initialize("key", {AdType::Interstitial, AdType::Rewarded});
    EXPECT_TRUE(WaitFor([this] { return sdk->IsInitialized(AdType::Rewarded); }));
    // An absence cannot be waited for, so the worker gets 50 ms in which a load, having no delay,
    // would show itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(sdk->IsLoaded(AdType::Rewarded));
    EXPECT_FALSE(sdk->ShowRewardedVideo());
    EXPECT_FALSE(sdk->ShowInterstitial());
}

} // namespace
