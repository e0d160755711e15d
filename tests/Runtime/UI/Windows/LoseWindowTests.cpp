/*
 * Runs the defeat window against a scripted advert SDK and a fake game-over service, covering the
 * second chance, the restart and what happens when either fails. Each scene load rebuilds the
 * windows through Build and re-aims the fixture's pointers at them. A click starts a request, the
 * advert runtime answers over later frames, and the window then calls the service, switches to the
 * HUD or shows a status line. Results are read from the service's counters, the recorded
 * telemetry, the log and the window controller. The simulation pause, the advert runtime and
 * telemetry use static state, so they are reset around each test.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Audio/Core/AudioTestScene.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/GameOver/IGameOverWindow.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace Runtime::UI::Windows;
using Runtime::AnalyticsIntegration::AdsRuntime;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// Starts in the defeated state, so the window has something to recover from. It counts calls
// without judging them: a repeated TryGiveSecondChance would raise chances again, which is why a
// count of 1 shows that the window itself stopped the second press.
class FakeGameOver final : public Runtime::GameOver::IGameOverService {
public:
    bool over = true;
    bool refuseChance = false;
    bool restartThrows = false;
    int chances = 0;
    int restarts = 0;
    bool IsGameOver() const override { return over; }
    int DefeatDayIndex() const override { return over ? 1 : 0; }
    void TriggerGameOver() override { over = true; }
    PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return over; }
    bool TryGiveSecondChance() override {
        // Counted before the refusal, so a refused attempt is still visible to a test. A refusal
        // leaves over set and the defeat in place.
        ++chances;
        if (refuseChance) return false;
        over = false;
        return true;
    }
    void RestartRun() override {
        // Counted before the throw, so a failed restart and its retry add up to 2. After the
        // exception over is still true.
        ++restarts;
        if (restartThrows) throw std::runtime_error("disk full");
        over = false;
    }
};

// Keeps a copy of each event with its parameter values as text, so tests can compare them after
// the Track call has ended.
struct Events final : Runtime::Telemetry::ITelemetrySink {
    struct Event {
        std::string Name;
        std::vector<std::pair<std::string, std::string>> Parameters;
    };
    std::vector<Event> events;
    void Track(const std::string& name, const std::vector<Runtime::Telemetry::TelemetryParameter>& parameters) override {
        Event event{name, {}};
        for (const auto& p : parameters) event.Parameters.emplace_back(p.Name, p.ValueText());
        events.push_back(std::move(event));
    }
    void Context(const std::string&, const std::string&) override {}
};

// The real advert runtime over the scripted SDK, whose rewarded advert ends as the test says.
struct ScriptedAds {
    enum class Outcome { Watched, ClosedEarly, NoAdvert, Refused };
    Outcome outcome = Outcome::Watched;
    std::shared_ptr<Engine::Ads::ScriptedAdsSdk> sdk = std::make_shared<Engine::Ads::ScriptedAdsSdk>();
    std::shared_ptr<Runtime::AnalyticsIntegration::AdsConfig> config =
        std::make_shared<Runtime::AnalyticsIntegration::AdsConfig>();
    AdsRuntime* runtime = nullptr;

    // The hooks capture this, so the object must stay at one address for as long as the runtime
    // uses it. Both hooks are set before Initialize, because initialising may call the SDK
    // straight away.
    ScriptedAds(Engine::SceneManager& scenes, Outcome result) : outcome(result) {
        using Engine::Ads::Delivery;
        config->AndroidAppKey = "test-key";
        sdk->OnInitialize = [this] {
            sdk->AnswerInitialized(Delivery::InCall, true);
            Apply();
        };
        // Returns true at once to say the advert started, while its events arrive later as if from
        // a worker thread. That gap is what lets tests see the waiting state.
        sdk->OnShowRewarded = [this] {
            sdk->Deliver(Delivery::Worker, [this] {
                sdk->RewardedShown.Raise();
                // The finished event stands for the earned reward and is raised only for Watched.
                // The closed event follows in both cases and carries the same answer, so
                // ClosedEarly gives shown and then closed with false.
                if (outcome == Outcome::Watched) sdk->RewardedFinished.Raise();
                sdk->RewardedClosed.Raise(outcome == Outcome::Watched);
            });
            return true;
        };
        // The runtime lives in the persistent scene, so loading another scene does not destroy it.
        // A request can therefore outlive the window that made it.
        runtime = &scenes.PersistentScene().CreateGameObject("Ads").AddComponent<AdsRuntime>();
        runtime->Initialize(config, {&scenes, nullptr, [this] { return sdk.get(); }, nullptr});
        Apply();
    }
    // Refused: adverts off in the config; no advert: nothing loads and the load fails.
    void Apply() {
        config->Enabled = outcome != Outcome::Refused;
        sdk->Rewarded.Loaded = outcome != Outcome::NoAdvert;
        sdk->OnShowInterstitial = nullptr;
    }
    // Changes the ending for the next advert on the same runtime. The show hook reads outcome when
    // it runs, so no hook has to be installed again.
    void Set(Outcome result) {
        outcome = result;
        Apply();
    }
    // What the SDK does once a request waits for an advert.
    void AfterRequest() {
        // Without a pending request there is nothing to fail, so the call does nothing. For the
        // other outcomes the hooks already supply the answer.
        if (outcome == Outcome::NoAdvert && Pending())
            sdk->Deliver(Engine::Ads::Delivery::Worker, [this] { sdk->RewardedFailedToLoad.Raise(); });
    }
    bool Pending() const { return runtime->RewardedBusy(); }
    Engine::GameObject& GetGameObject() const { return runtime->GetGameObject(); }
};

class LoseWindowTest : public ::testing::Test {
protected:
    // The statics are cleared here and again in TearDown, so neither an earlier test nor this one
    // can leak a pause or an advert runtime into the next.
    void SetUp() override {
        Runtime::Environment::SimulationPause::Reset();
        AdsRuntime::ResetStatics();
        Runtime::Telemetry::GameTelemetry::Install(&telemetry);
        audio.host.Scenes().Register("Garden2", [this](Engine::Scene& scene) { Build(scene); });
        // An empty scene: loading it removes the defeat window and puts no new one in its place.
        audio.host.Scenes().Register("Elsewhere", [](Engine::Scene&) {});
    }
    void TearDown() override {
        // The sink is a member of the fixture, so telemetry must drop its pointer before the
        // fixture is destroyed.
        Runtime::Telemetry::GameTelemetry::Remove(&telemetry);
        AdsRuntime::ResetStatics();
        Runtime::Environment::SimulationPause::Reset();
    }

    Engine::UI::Button& AddButton(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name) {
        auto& object = scene.CreateGameObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        return object.AddComponent<Engine::UI::Button>();
    }
    // Runs on each load of the scene, so hud, lose and controller refer to the newest set of
    // objects. A pointer copied from them before a reload no longer refers to a live object
    // afterwards.
    void Build(Engine::Scene& scene) {
        hud = &scene.CreateGameObject("HUD").AddComponent<MainWindow>();
        auto& loseObject = scene.CreateGameObject("Lose");
        lose = &loseObject.AddComponent<LoseWindow>();
        lose->RestartButton = &AddButton(scene, loseObject, "Restart");
        lose->SecondChanceButton = &AddButton(scene, loseObject, "Second Chance");
        auto& status = scene.CreateGameObject("Status");
        status.GetTransform().SetParent(&loseObject.GetTransform(), false);
        lose->RewardStatus = &status.AddComponent<Engine::UI::TextLabel>();
        controller = &scene.CreateGameObject("Windows").AddComponent<WindowsController>();
        controller->windows = {hud, lose};
        // The defeat window is the initial one, so tests begin on it. The HUD is in the list
        // because a granted second chance returns there.
        controller->initialWindow = lose;
        lose->Construct(gameOver, controls, cursor, clock, *controller, &audio.host.Scenes());
    }
    ScriptedAds& Ads(ScriptedAds::Outcome outcome) {
        // Held by unique_ptr to keep the address its hooks captured. Calling this again frees the
        // earlier SDK wrapper, so a test that loops must destroy the earlier runtime first.
        owned = std::make_unique<ScriptedAds>(audio.host.Scenes(), outcome);
        ads = owned.get();
        return *ads;
    }
    // The advert events of the runtime aside, the window's own.
    std::vector<Events::Event> Fallbacks() const {
        std::vector<Events::Event> found;
        for (const auto& e : telemetry.events)
            if (e.Name == "second_chance_fallback") found.push_back(e);
        return found;
    }
    int Requests() const {
        int count = 0;
        for (const auto& e : telemetry.events) count += e.Name == "ad_reward_requested" ? 1 : 0;
        return count;
    }
    void Start() { audio.host.Scenes().LoadScene("Garden2"); }
    // Runs the action once at the start of a single frame. Emptying the function before the call
    // prevents a second run, and the hook is removed before the referenced parameter goes out of
    // scope.
    void InFrame(std::function<void()> action) {
        const auto hook = audio.host.AddFrameHook(Engine::FramePhase::BeginFrame, [&action] {
            if (action) std::exchange(action, nullptr)();
        });
        audio.host.Step(AudioTestScene::Frame);
        audio.host.RemoveFrameHook(hook);
    }
    // Raises the click event directly, with no pointer input, and then lets the rest of that frame
    // run.
    void Click(Engine::UI::Button* button) { InFrame([button] { button->OnClick().Raise(); }); }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) audio.host.Step(AudioTestScene::Frame);
    }
    // True only when both buttons accept input, so false means that at least one of them is off.
    bool ButtonsEnabled() const {
        return lose->RestartButton->Interactable() && lose->SecondChanceButton->Interactable();
    }
    std::string Status() const { return lose->RewardStatus->Text(); }

    AudioTestScene audio;
    FakeGameOver gameOver;
    Events telemetry;
    Infrastructure::Services::Inputs::PCInput input;
    // Takes a reference to input, so input must stay declared above it.
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    MainWindow* hud = nullptr;
    LoseWindow* lose = nullptr;
    WindowsController* controller = nullptr;
    std::unique_ptr<ScriptedAds> owned;
    ScriptedAds* ads = nullptr;
};

// The game-over service opens it by the type it owns, knowing no window.
TEST_F(LoseWindowTest, IsTheWindowTheGameOverServiceOpens) {
    Start();
    // The defeat window is open after loading, so it is closed first. Otherwise the check below
    // would pass without Open doing anything.
    controller->CloseAll();
    ASSERT_EQ(controller->CurrentWindow(), nullptr);
    controller->Open<Runtime::GameOver::IGameOverWindow>();
    EXPECT_EQ(controller->CurrentWindow(), lose);
    EXPECT_TRUE(lose->IsOpen());
}

TEST_F(LoseWindowTest, EachWayAnAdvertRequestEnds) {
    using Outcome = ScriptedAds::Outcome;
    struct Case {
        const char* Name;
        bool WithAds;
        Outcome Result;
        bool BackInTheGame;
        std::string FallbackReason; // empty: no fallback event
    };
    // Only an advert closed early keeps the player in defeat. If no advert can be had at all, the
    // second chance is given anyway and one fallback event records why. The last two cases reach
    // the same result differently: one has a runtime with adverts disabled, the other has no
    // runtime.
    const Case cases[] = {
        {"watched to the end", true, Outcome::Watched, true, ""},
        {"closed before the reward", true, Outcome::ClosedEarly, false, ""},
        {"no advert could be shown", true, Outcome::NoAdvert, true, "ad_unavailable"},
        {"the request refused", true, Outcome::Refused, true, "request_unavailable"},
        {"adverts off", false, Outcome::Refused, true, "request_unavailable"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Assigning a fresh value resets the flags and counters in place, so the object the
        // windows refer to stays the same. It comes before Start, so the new scene begins in
        // defeat.
        gameOver = FakeGameOver{};
        telemetry.events.clear();
        // Forgets the previous case's runtime, so the case without adverts cannot pick it up.
        AdsRuntime::ResetStatics();
        if (c.WithAds) Ads(c.Result);
        Start();
        ASSERT_EQ(controller->CurrentWindow(), lose);
        EXPECT_TRUE(lose->Scopes().HoldsPause());

        Click(lose->SecondChanceButton);
        // For the no-advert case this queues the load failure. It must follow the click, because
        // it acts only while a request is pending.
        if (ads) ads->AfterRequest();
        // A refused request is settled within the click itself, so there is no waiting state to
        // look at.
        if (c.WithAds && c.Result != Outcome::Refused) {
            // Waiting for the advert: both buttons off, the loading line shown, restart ignored.
            EXPECT_TRUE(lose->IsRewardBusy());
            EXPECT_FALSE(ButtonsEnabled());
            EXPECT_EQ(Status(), LoseWindow::LoadingText);
            Click(lose->RestartButton);
            EXPECT_EQ(gameOver.restarts, 0);
            // Gives the events sent from the worker time to arrive and the window time to act on
            // them.
            Frames(3);
        }
        EXPECT_FALSE(lose->IsRewardBusy());
        EXPECT_EQ(gameOver.over, !c.BackInTheGame);
        // The two window types share only a base class, so one side is cast to IWindow to give the
        // conditional expression a common type.
        EXPECT_EQ(controller->CurrentWindow(), c.BackInTheGame ? static_cast<IWindow*>(hud) : lose);
        if (!c.BackInTheGame) {
            // After an unrewarded advert the player can choose again: the buttons are back on and
            // the game is still paused.
            EXPECT_EQ(Status(), LoseWindow::NotRewardedText);
            EXPECT_TRUE(ButtonsEnabled());
            EXPECT_TRUE(lose->Scopes().HoldsPause());
        } else {
            EXPECT_FALSE(lose->Scopes().HoldsPause());
        }
        const auto fallbacks = Fallbacks();
        if (c.FallbackReason.empty()) {
            EXPECT_TRUE(fallbacks.empty());
        } else {
            // Exactly one event, and its parameters must match in order as well as in value.
            ASSERT_EQ(fallbacks.size(), 1u);
            const std::vector<std::pair<std::string, std::string>> parameters{{"reason", c.FallbackReason},
                                                                              {"coins", "400"}};
            EXPECT_EQ(fallbacks[0].Parameters, parameters);
        }
        if (ads) {
            // Scene loads do not remove the runtime from the persistent scene, so it is destroyed
            // by hand. The pointer is cleared so that the case without adverts skips this block
            // and AfterRequest.
            Engine::Destroy(ads->GetGameObject());
            ads = nullptr;
        }
        Frames(1);
    }
}

TEST_F(LoseWindowTest, AnUnrewardedAdvertCanBeTriedAgainAndReopeningKeepsTheWaitingLine) {
    Ads(ScriptedAds::Outcome::ClosedEarly);
    Start();
    Click(lose->SecondChanceButton);
    controller->Open(static_cast<IWindow*>(lose)); // reopened while waiting: the line stays
    EXPECT_EQ(Status(), LoseWindow::LoadingText);
    Frames(3);
    EXPECT_EQ(Status(), LoseWindow::NotRewardedText);
    controller->Open(static_cast<IWindow*>(lose)); // reopened while idle: the line clears
    EXPECT_EQ(Status(), "");

    // The same window and the same runtime are used for the second try, which shows that the first
    // one left no busy state behind.
    ads->Set(ScriptedAds::Outcome::Watched);
    Click(lose->SecondChanceButton);
    Frames(3);
    // One request for the advert closed early and one for the advert watched to the end.
    EXPECT_EQ(Requests(), 2);
    EXPECT_FALSE(gameOver.over);
    EXPECT_EQ(controller->CurrentWindow(), hud);
}

TEST_F(LoseWindowTest, ADoublePressAsksForOneAdvert) {
    Ads(ScriptedAds::Outcome::Watched);
    Start();
    // Both presses land in one frame, before any answer from the advert can arrive. The first
    // makes the window busy and the second must be ignored.
    InFrame([this] {
        lose->SecondChanceButton->OnClick().Raise();
        lose->SecondChanceButton->OnClick().Raise();
    });
    Frames(3);
    EXPECT_EQ(Requests(), 1);
    EXPECT_EQ(gameOver.chances, 1);

    // Without adverts the first press already ends the run's defeat; the second finds nothing to give.
    AdsRuntime::ResetStatics();
    // Sets the chance counter back to 0 and restores the defeat, so the count of 1 below belongs
    // to the second half alone.
    gameOver = FakeGameOver{};
    controller->Open(static_cast<IWindow*>(lose));
    // With no runtime the first call is settled immediately and ends the defeat, so a busy state
    // cannot be what stops the second call: the service has no chance left to give. The earlier
    // advert was watched and recorded no fallback, which keeps the total at 1.
    InFrame([this] {
        lose->SecondChance();
        lose->SecondChance();
    });
    EXPECT_EQ(gameOver.chances, 1);
    EXPECT_EQ(Fallbacks().size(), 1u);
}

TEST_F(LoseWindowTest, AnEarnedRewardTheServiceRefusesShowsTheFailureAndLogsIt) {
    Ads(ScriptedAds::Outcome::Watched);
    // The advert ends well and the refusal comes from the service, so the window has to recover
    // after the reward was already earned.
    gameOver.refuseChance = true;
    Start();
    Engine::CaptureLogScope log;
    Click(lose->SecondChanceButton);
    Frames(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "reward was earned but the second chance was refused"));
    EXPECT_EQ(Status(), LoseWindow::NotRewardedText);
    // The window ends up as it does after an unrewarded advert, with the failure line shown and
    // both buttons usable, so the player is not stuck.
    EXPECT_TRUE(ButtonsEnabled());
    EXPECT_EQ(controller->CurrentWindow(), lose);
}

TEST_F(LoseWindowTest, CallbacksAfterTheWindowIsGoneAreIgnored) {
    Ads(ScriptedAds::Outcome::Watched);
    Start();
    Click(lose->SecondChanceButton);
    // The window is destroyed while its request is still open. The runtime survives the load and
    // delivers the answer during the frames below.
    audio.host.Scenes().LoadScene("Elsewhere");
    Frames(4);
    // This check gives the next one its meaning: the request has ended, so zero chances means the
    // answer was ignored, not that it is still on its way.
    EXPECT_FALSE(ads->Pending()) << "the runtime delivered its callbacks";
    EXPECT_EQ(gameOver.chances, 0);
    EXPECT_TRUE(gameOver.over);
}

TEST_F(LoseWindowTest, RestartReloadsTheSceneAndAFailedResetIsRetried) {
    Start();
    // The reset fails first. The window must catch the exception, log its text and stay open with
    // the pause held, since the defeated run is still there.
    gameOver.restartThrows = true;
    {
        Engine::CaptureLogScope log;
        Click(lose->RestartButton);
        EXPECT_TRUE(log.Contains("disk full"));
    }
    EXPECT_EQ(gameOver.restarts, 1);
    EXPECT_EQ(controller->CurrentWindow(), lose);
    EXPECT_TRUE(lose->Scopes().HoldsPause());

    gameOver.restartThrows = false;
    // The rebuilt window may live at the old one's address: the old one reads as freed and
    // the new one has an id of its own.
    const Engine::WeakRef<LoseWindow> before(lose);
    const std::uint64_t beforeId = lose->InstanceId();
    // The reload runs Build again, so from here on lose is the new window, while before and
    // beforeId still describe the old one.
    Click(lose->RestartButton);
    EXPECT_EQ(gameOver.restarts, 2);
    EXPECT_EQ(before.Get(), nullptr) << "the old scene was freed";
    EXPECT_NE(lose->InstanceId(), beforeId) << "the scene was built again";
    EXPECT_EQ(audio.host.Scenes().ActiveScene()->Name(), "Garden2");
}

TEST_F(LoseWindowTest, WithoutAReloadableSceneNothingIsReset) {
    Start();
    // Constructs the window again with the same services but a null scene manager, which leaves it
    // no way to reload.
    lose->Construct(gameOver, controls, cursor, clock, *controller, nullptr);
    Engine::CaptureLogScope log;
    lose->Restart();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "A restart needs a scene that can be reloaded"));
    // A count of zero shows that the scene is checked before the service is called. In the other
    // order the run would be reset while the old scene stayed on screen.
    EXPECT_EQ(gameOver.restarts, 0);
    EXPECT_TRUE(gameOver.over);
    EXPECT_EQ(controller->CurrentWindow(), lose);
    EXPECT_TRUE(lose->Scopes().HoldsPause());
}

} // namespace
