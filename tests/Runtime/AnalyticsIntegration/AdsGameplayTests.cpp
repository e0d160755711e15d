// The ads runtime in the real Gameplay scene, booted by its start-up hook over the scripted
// SDK with the game's own "AdsConfig": the scene's bridge attaches, an interstitial follows a
// cleared wave once the day-one quest is done. (The lose window's flows with the real
// game-over service are played through the binary in tests/App.)
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Content/LoadHooks.h"
#include "Engine/Ads/AdsSdk.h"
#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Resources/AssetTypeRegistry.h"
#include "Engine/Resources/IResources.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/SimulationPause.h"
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
