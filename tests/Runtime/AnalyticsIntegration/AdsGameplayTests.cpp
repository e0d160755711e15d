// The ads runtime in the real Gameplay scene, booted by its start-up hook over the scripted
// SDK with the game's own "AdsConfig": the scene's bridge attaches, an interstitial follows a
// cleared wave once the day-one quest is done, and the lose window's second chance runs
// through the real window and game-over service, on stepped unscaled time.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Content/LoadHooks.h"
#include "Engine/Ads/AdsSdk.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/EnterGameplay.h"
#include "Support/HeadlessGameplay.h"

namespace {

using Engine::Ads::Delivery;
using Runtime::AnalyticsIntegration::AdsRuntime;

class AdsGameplay : public TestSupport::HeadlessGameplayTest {
protected:
    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        sdk = std::make_shared<Engine::Ads::ScriptedAdsSdk>();
        sdk->OnInitialize = [this] { sdk->AnswerInitialized(Delivery::Worker, true); };
        Engine::Ads::AdsSdk::Install(*host, sdk);
        host->Provide<Engine::Ads::ITcfConsentStore>(std::make_shared<Engine::Ads::MemoryTcfConsentStore>());
        // What the start-up hook does on a platform that offers an ads SDK.
        AdsRuntime::ResetStatics();
        AdsRuntime::Bootstrap(host->Find<Engine::IResources>(), host->Find<Engine::AssetTypeRegistry>(),
                              Content::AdsPlatformOf(*host));
        runtime = AdsRuntime::Instance();
        ASSERT_NE(runtime, nullptr) << AdsRuntime::Status();
        Load();
        Step(3);
        ASSERT_TRUE(runtime->IsSdkInitialized());
    }
    void TearDown() override {
        HeadlessGameplayTest::TearDown();
        AdsRuntime::ResetStatics();
    }
    // Every step of the day-one quest done, as its director would.
    bool CompleteDayOne() {
        auto& quests = Resolve<Infrastructure::Services::Quests::QuestController>();
        const auto quest = Asset<Infrastructure::Services::Quests::QuestConfig>("Quests/Day1Tutorial");
        quests.StartQuest(quest.get());
        for (int guard = 0; guard < 100 && !quests.IsQuestCompleted(quest.get()); ++guard) {
            const auto* step = quests.CurrentStep();
            if (!step || quests.CurrentQuest() == nullptr || quests.CurrentQuest()->RuntimeId() != quest->RuntimeId())
                break;
            quests.AddStepProgress(quest.get(), step, step->RequiredProgress);
        }
        return quests.IsQuestCompleted(quest.get());
    }

    std::shared_ptr<Engine::Ads::ScriptedAdsSdk> sdk;
    AdsRuntime* runtime = nullptr;
};

TEST_F(AdsGameplay, TheScenesBridgeAttachesAndAnAdvertFollowsAClearedWaveOnceDayOneIsDone) {
    // The day-one quest is finished by hand here: its director and day two's, whose clock
    // holds keep adverts away while they run, are put away.
    TestSupport::SetTutorialAside(*scene);
    auto& bridge = Resolve<Runtime::AnalyticsIntegration::GameplayAdsBridge>();
    EXPECT_EQ(runtime->AttachedBridge(), &bridge);
    EXPECT_TRUE(bridge.Active());
    EXPECT_FALSE(bridge.IntroComplete());
    auto* waves = Find<Runtime::Enemy::Spawning::WaveDirector>();
    ASSERT_NE(waves, nullptr);

    // Day one still open: no advert, whatever the time played.
    runtime->Pacing().ActiveSeconds = 150;
    waves->GameplayPhaseChanged.Raise(Runtime::Enemy::Spawning::WaveLoopPhase::PostWaveCleanup, 0);
    Step(2);
    EXPECT_EQ(runtime->LastOpportunity(), "Skipped: intro tutorial is not complete");

    ASSERT_TRUE(CompleteDayOne());
    EXPECT_TRUE(bridge.IntroComplete());
    runtime->Pacing().ActiveSeconds = 150;
    waves->GameplayPhaseChanged.Raise(Runtime::Enemy::Spawning::WaveLoopPhase::PostWaveCleanup, 0);
    Step(2);
    EXPECT_EQ(runtime->LastOpportunity(), "Requested after wave");
    EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused());
    sdk->Deliver(Delivery::Worker, [this] {
        sdk->InterstitialShown.Raise();
        sdk->InterstitialClosed.Raise();
    });
    Step(2);
    EXPECT_FALSE(runtime->HoldsPause());
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());
}

} // namespace

namespace {

// The advert and second-chance events, each as its name and the parameters after the
// common ones ("ad_reward_unavailable reason=load_timeout").
struct SecondChanceEvents final : Runtime::Telemetry::ITelemetrySink {
    std::vector<std::string> lines;
    void Track(const std::string& name,
               const std::vector<Runtime::Telemetry::TelemetryParameter>& parameters) override {
        if (name.rfind("ad_", 0) != 0 && name.rfind("second_chance", 0) != 0) return;
        std::string line = name;
        for (const auto& p : parameters) {
            if (p.Name == "ad_platform" || p.Name == "test_mode" || p.Name == "ad_format" || p.Name == "placement")
                continue;
            line += " " + p.Name + "=" + p.ValueText();
        }
        lines.push_back(std::move(line));
    }
    void Context(const std::string&, const std::string&) override {}
};

class AdsSecondChance : public AdsGameplay {
protected:
    void SetUp() override {
        AdsGameplay::SetUp();
        Runtime::Telemetry::GameTelemetry::Install(&events);
    }
    void TearDown() override {
        Runtime::Telemetry::GameTelemetry::Remove(&events);
        AdsGameplay::TearDown();
    }
    // A fresh run, past the tutorials, lost in its first wave: the door broken, the lose window open.
    void LoseAFreshRun() {
        if (lost) {
            for (const auto& entry : std::filesystem::directory_iterator(data))
                if (entry.path().filename().string().rfind("player_save", 0) == 0)
                    std::filesystem::remove(entry.path());
            Load();
        }
        lost = true;
        TestSupport::SetTutorialAside(*scene);
        Step(2);
        auto* waves = Find<Runtime::Enemy::Spawning::WaveDirector>();
        waves->RequestStartCurrentWave();
        waves->RestartCurrentWave();
        Step(1);
        ASSERT_EQ(waves->Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::WaveInProgress);
        door = Find<Runtime::Doors::Door>();
        door->ApplyDamage(door->MaxHealth());
        lose = Find<Runtime::UI::Windows::LoseWindow>();
        windows = Find<Runtime::UI::Windows::WindowsController>();
        ASSERT_TRUE(Resolve<Runtime::GameOver::IGameOverService>().IsGameOver());
        ASSERT_EQ(windows->CurrentWindow(), lose);
        events.lines.clear();
    }
    void Press() {
        lose->SecondChanceButton->OnClick().Raise();
        Step(1);
    }
    bool Over() { return Resolve<Runtime::GameOver::IGameOverService>().IsGameOver(); }
    int Coins() { return Resolve<Runtime::Shop::WalletService>().Balance(); }
    bool ButtonsEnabled() const {
        return lose->RestartButton->Interactable() && lose->SecondChanceButton->Interactable();
    }
    std::string StatusLine() const { return lose->RewardStatus->Text(); }
    // Seconds of unscaled time, frame by frame.
    void Seconds(double seconds) { Step(static_cast<int>(seconds * 60.0 + 0.5)); }

    SecondChanceEvents events;
    bool lost = false;
    Runtime::Doors::Door* door = nullptr;
    Runtime::UI::Windows::LoseWindow* lose = nullptr;
    Runtime::UI::Windows::WindowsController* windows = nullptr;
};

TEST_F(AdsSecondChance, TheLoseWindowsFourFlowsOnTheRealWindowAndGameOverService) {
    using Lines = std::vector<std::string>;
    // What the advert does once the runtime asks the SDK to show it, in steps of time.
    enum class Advert { Watched, ClosedEarly, NoneLoads, AdvertsOff };
    struct Case {
        const char* Name;
        Advert Ad;
        bool BackInTheGame;
        Lines Events;
    };
    // The wave the second chance completes offers a break, turned down the next frame
    // (day one is still open here).
    const Lines watched{"ad_reward_requested",
                        "ad_request",
                        "ad_shown",
                        "ad_opportunity wave=1 active_seconds=0",
                        "second_chance_granted wave=1 coins=400",
                        "ad_reward_earned",
                        "ad_closed",
                        "ad_skipped reason=tutorial wave=1"};
    const Case cases[] = {
        {"watched to the end", Advert::Watched, true, watched},
        {"closed before the reward",
         Advert::ClosedEarly,
         false,
         {"ad_reward_requested", "ad_request", "ad_shown", "ad_closed"}},
        {"no advert loads",
         Advert::NoneLoads,
         true,
         {"ad_reward_requested", "ad_load_timeout", "ad_reward_unavailable reason=load_timeout",
          "ad_opportunity wave=1 active_seconds=0", "second_chance_granted wave=1 coins=400",
          "second_chance_fallback reason=ad_unavailable coins=400", "ad_skipped reason=tutorial wave=1"}},
        // Last: it takes the runtime away.
        {"adverts off",
         Advert::AdvertsOff,
         true,
         {"second_chance_granted wave=1 coins=400", "second_chance_fallback reason=request_unavailable coins=400"}},
    };
    // The stand-in's rewarded advert: shown at once, then closed (finished or not) 6 s later.
    auto play = [this](bool finished) {
        sdk->Deliver(Delivery::Worker, [this] { sdk->RewardedShown.Raise(); });
        Step(1);
        EXPECT_TRUE(runtime->HoldsPause()) << "the advert holds the game";
        EXPECT_TRUE(runtime->HoldsControlLock());
        Seconds(6);
        EXPECT_TRUE(Over()) << "nothing is paid before the end";
        sdk->Deliver(Delivery::Worker, [this, finished] {
            if (finished) sdk->RewardedFinished.Raise();
            sdk->RewardedClosed.Raise(finished);
        });
        Step(2);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LoseAFreshRun();
        if (HasFatalFailure()) return;
        const int coins = Coins();
        sdk->Rewarded.Loaded = c.Ad != Advert::NoneLoads;
        sdk->OnShowRewarded = [] { return true; };
        if (c.Ad == Advert::AdvertsOff) {
            Engine::Destroy(runtime->GetGameObject());
            Step(1);
            ASSERT_EQ(AdsRuntime::Instance(), nullptr);
        }

        Press();
        if (c.Ad != Advert::AdvertsOff) {
            EXPECT_TRUE(lose->IsRewardBusy());
            EXPECT_FALSE(ButtonsEnabled());
            EXPECT_EQ(StatusLine(), Runtime::UI::Windows::LoseWindow::LoadingText);
        }
        if (c.Ad == Advert::Watched || c.Ad == Advert::ClosedEarly) play(c.Ad == Advert::Watched);
        if (c.Ad == Advert::NoneLoads) {
            // The wait runs on unscaled time, under the lose window's pause.
            Seconds(7.8);
            EXPECT_TRUE(Over());
            EXPECT_TRUE(lose->IsRewardBusy());
            Seconds(0.4);
        }
        if (c.Ad == Advert::AdvertsOff) Step(1);

        EXPECT_EQ(events.lines, c.Events);
        EXPECT_FALSE(lose->IsRewardBusy());
        EXPECT_EQ(Over(), !c.BackInTheGame);
        EXPECT_EQ(Coins(), coins + (c.BackInTheGame ? 400 : 0));
        EXPECT_EQ(door->IsBroken(), !c.BackInTheGame);
        if (c.BackInTheGame) {
            EXPECT_FLOAT_EQ(door->CurrentHealth(), door->MaxHealth());
            EXPECT_EQ(windows->CurrentWindow(), Find<Runtime::UI::Windows::MainWindow>());
            EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused()) << "the garden plays on";
            EXPECT_FALSE(Resolve<Runtime::Environment::IGameClock>().IsPaused());
        } else {
            EXPECT_EQ(windows->CurrentWindow(), lose);
            EXPECT_EQ(StatusLine(), Runtime::UI::Windows::LoseWindow::NotRewardedText);
            EXPECT_TRUE(ButtonsEnabled());
            EXPECT_FALSE(runtime->HoldsPause()) << "only the lose window's pause is left";
            EXPECT_TRUE(lose->Scopes().HoldsPause());

            // Tried again and watched to the end, it pays.
            events.lines.clear();
            Press();
            play(true);
            EXPECT_EQ(events.lines, watched);
            EXPECT_FALSE(Over());
            EXPECT_EQ(Coins(), coins + 400);
            EXPECT_FALSE(door->IsBroken());
            EXPECT_EQ(windows->CurrentWindow(), Find<Runtime::UI::Windows::MainWindow>());
        }
    }
}

} // namespace
