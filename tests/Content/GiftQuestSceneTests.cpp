// The gift quests, the harvest gates and the truck in the real Gameplay scene, headless,
// continued from seeded saves.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "Content/Scenes/GameplayGiftQuests.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveIdentity.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/MerchantShopAvailableSignal.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/ShovelMerchantInteractable.h"
#include "Runtime/Tutorial/CrawlerQuestDirector.h"
#include "Runtime/Tutorial/PlantHarvestGate.h"
#include "Support/HeadlessGameplay.h"

namespace {

using Json = nlohmann::json;
using Runtime::Shop::MerchantVisitState;

// The merchant's screenshot save (day 2, between the first waves), moved on as a case needs.
Json SeedSave() {
    // GARDEN_TEST_DATA_DIR is a string literal set at compile time. If the file can't be opened,
    // the parser meets an empty stream and throws, so a case stops here rather than going on with
    // an empty save.
    std::ifstream in(std::string(GARDEN_TEST_DATA_DIR) + "/../scripts/screenshots.d/merchant.save.json");
    return Json::parse(in);
}

// Cases that continue a save call Seed before Continue, since the file has to be on disk when the
// scene comes up. Cases that look only at the built scene call Load alone.
class GiftQuestSceneTest : public TestSupport::HeadlessGameplayTest {
protected:
    void Seed(const Json& save) {
        std::filesystem::create_directories(data);
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before Continue loads anything.
        std::ofstream(data / "player_save.v2.json") << save.dump(2);
    }
    // Loads, presses Continue and counts what the truck says from the first frame on.
    void Continue() {
        Load();
        auto& signals = Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>();
        // Subscribing after Load but before the first Step puts every announcement of those ten
        // frames into openedDays. One published inside Load itself would not be recorded.
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantShopAvailableSignal>(
            [this](const auto& s) { openedDays.push_back(s.DayIndex); }));
        Step(10);
    }

    // One entry for each signal, in order of arrival, so repeats and wrong days both stay visible.
    std::vector<int> openedDays;
    // Declared after openedDays and therefore destroyed before it, while the vector the handler
    // appends to still exists.
    std::vector<Engine::Subscription> subscriptions;
};

TEST_F(GiftQuestSceneTest, AContinuedDayThreeSaveNeverShowsTheTruckDayOne) {
    Json save = SeedSave();
    // The seed stands at day 2. The calendar and the last restock move to day 3 together, so the
    // save agrees with itself.
    save["Calendar"]["DayIndex"] = 3;
    save["Shop"]["LastRestockDay"] = 3;
    Seed(save);
    Continue();
    // The whole list is compared: {1, 3}, {3, 3} and an empty list fail alike.
    EXPECT_EQ(openedDays, std::vector<int>{3});
    EXPECT_TRUE(Find<Runtime::Shop::MerchantVisitController>()->IsScheduleLive());
}

TEST_F(GiftQuestSceneTest, AfterTheTenthWaveTheTruckBringsTheWatermelonAndHoldsTheNextWave) {
    // Capturing starts before the scene is loaded, so errors logged while the directors are set up
    // count in the last check.
    Engine::CaptureLogScope log;
    Json save = SeedSave();
    // Wave indices start at zero, so 9 is the tenth wave.
    save["WaveDirector"]["CurrentWaveIndex"] = 9;
    save["WaveDirector"]["Phase"] = 40;
    // The prompts that follow these milestones were seen, so none pauses the garden here.
    for (const char* flag : {"ShovelQuestUnlocked", "ShovelDelivered", "ShovelClaimed", "ShovelIntroAcknowledged",
                             "RatingPromptShown", "CommunityPromptShown"}) {
        save["RunState"][flag] = true;
    }
    Seed(save);
    Continue();
    auto* crawler = Find<Runtime::Tutorial::CrawlerQuestDirector>();
    ASSERT_NE(crawler, nullptr);
    ASSERT_TRUE(crawler->IsOperational());
    EXPECT_TRUE(crawler->State()->CrawlerQuestUnlocked);
    // The block and the paused clock are checked after the ten frames of Continue, before the 600
    // frames that give the truck time to arrive.
    EXPECT_TRUE(Resolve<Runtime::Enemy::Spawning::IWaveAvailabilityGate>().IsBlocked());
    EXPECT_TRUE(Resolve<Runtime::Environment::IGameClock>().IsPaused());
    auto& quests = Resolve<Infrastructure::Services::Quests::QuestController>();
    EXPECT_TRUE(quests.IsQuestStarted(crawler->Quest.get()));
    Step(600);
    EXPECT_EQ(Find<Runtime::Shop::MerchantVisitController>()->State(), MerchantVisitState::Unloading);
    // The saved flags mark the shovel as claimed and introduced, so the stand has to pass over it
    // and serve this very director.
    EXPECT_EQ(Find<Runtime::Shop::ShovelMerchantInteractable>()->QuestToServe(), crawler);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, "QuestDirector")) << "the scene's directors have all they need";
}

TEST_F(GiftQuestSceneTest, TheSceneListsTheGiftQuestsAfterDayOneAndGatesTheRipeTutorialPots) {
    Load();
    const auto& listed = Resolve<Infrastructure::Services::Quests::QuestController>().Quests;
    // The checks below index from both ends, and size() - 2 would wrap around on a shorter list.
    ASSERT_GE(listed.size(), 3u);
    EXPECT_EQ(listed.front()->RuntimeId(), "Day1Tutorial");
    EXPECT_EQ(listed[listed.size() - 2]->RuntimeId(), "ShovelGift");
    EXPECT_EQ(listed.back()->RuntimeId(), "CrawlerWarning");
    for (const auto& quest : listed) EXPECT_TRUE(quest->RuntimeId() == "Day1Tutorial" || !quest->StartAutomatically);
    int gated = 0;
    for (auto* gate : scene->FindAll<Runtime::Tutorial::PlantHarvestGate>(true)) {
        const auto* id = gate->GetGameObject().GetComponent<Infrastructure::Services::PlayerSaves::SaveIdentity>();
        ASSERT_NE(id, nullptr);
        // rfind with position 0 can match at the start only, which makes this a prefix test: a
        // numbered pot name gives 0, a name with the prefix further in gives npos.
        EXPECT_EQ(id->RuntimeId().rfind("Day1_ReadyPeaShooterPot", 0), 0u) << id->RuntimeId();
        EXPECT_FALSE(gate->CanHarvest()) << "the note is not read yet";
        ++gated;
    }
    // Without the count, a scene with no gates would pass the loop unchecked.
    EXPECT_EQ(gated, 3);
    EXPECT_TRUE(Content::CheckGiftQuests(*scene).empty());
}

// Bad content is named when the scene is built.
TEST_F(GiftQuestSceneTest, TheContentCheckNamesAGiftQuestThatStartsItselfADirectorWithoutItsTruckAndAGateWithoutItsStep) {
    Load();
    auto* crawler = Find<Runtime::Tutorial::CrawlerQuestDirector>();
    auto* gate = Find<Runtime::Tutorial::PlantHarvestGate>();
    ASSERT_TRUE(crawler && gate);
    // The change goes into a copy that replaces the director's pointer, so other holders of the
    // original config still see StartAutomatically as it was.
    auto selfStarting = std::make_shared<Infrastructure::Services::Quests::QuestConfig>(*crawler->Quest);
    selfStarting->StartAutomatically = true;
    crawler->Quest = selfStarting;
    crawler->Visit = nullptr;
    gate->ReadNoteStep = nullptr;
    const std::vector<std::string> problems = Content::CheckGiftQuests(*scene);
    // Find returns one of several gated pots, so the expected message takes its name from the gate
    // that was broken.
    const std::string pot = gate->GetGameObject().Name();
    // Comparing the full list fixes the order of the messages and shows that the untouched gates
    // and the other director add none.
    EXPECT_EQ(problems, (std::vector<std::string>{
                            "Gameplay scene: CrawlerQuestDirector on 'Trader Gift Quests' has no Visit.",
                            "Gameplay scene: gift quest 'CrawlerWarning' of CrawlerQuestDirector on 'Trader Gift Quests' "
                            "starts itself; only the trader's visit may start it.",
                            "Gameplay scene: plant pot '" + pot +
                                "' has a harvest gate without its read-note step; its plant could never be harvested.",
                        }));
}

} // namespace
