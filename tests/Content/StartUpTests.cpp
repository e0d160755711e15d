/*
 * Starts the game without a window and checks what it logs, which scene is active and which
 * objects and services the scene holds. The fixture loads the first scene, and each test then
 * advances the host by fixed frames, so game time depends on the frame count and not on the
 * machine. The loading curtain holds Gameplay back for three seconds, so a test has to run past it
 * before it looks anything up there. Log entries are captured from before the host starts, which
 * lets the tests demand a start without errors.
 */
#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/DI/Hooks.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Inputs/DesktopInputRuntime.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Support/HeadlessGameplay.h"
#include "Support/TestBackends.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The game as garden --headless starts it: content, load hooks, then the first scene.
class StartUpTest : public TestSupport::HeadlessGameplayTest {
protected:
    // Created with the fixture, before SetUp runs, so messages from the host's start and the first
    // scene load are captured as well.
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();

    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        host->Scenes().LoadScene(0);
    }

    // Matches exactly one level, not that level and above, and keeps the order in which the
    // messages were logged.
    std::vector<std::string> Messages(Engine::LogLevel level) const {
        std::vector<std::string> found;
        for (const auto& entry : log->Sink().Entries()) {
            if (entry.Level == level) found.push_back(entry.Message);
        }
        return found;
    }
    std::string Active() const { return host->Scenes().ActiveScene()->Name(); }
};

TEST_F(StartUpTest, InitShowsTheCurtainThenGameplayTakesOver) {
    EXPECT_EQ(Active(), "Init");
    // 170 frames are 2.83 seconds, just short of the curtain's three; the 30 that follow bring the
    // total to 3.33.
    host->RunFrames(170, Frame);
    EXPECT_EQ(Active(), "Init") << "the curtain holds Gameplay back for three seconds";
    host->RunFrames(30, Frame);
    EXPECT_EQ(Active(), "Gameplay");

    std::vector<std::string> sequence;
    for (const std::string& message : Messages(Engine::LogLevel::Info)) {
        // A find result of 0 means the message starts with the text. Other Info messages are
        // dropped, so only the order of the scene changes is compared.
        if (message.find("Scene '") == 0 || message.find("Loading curtain done") == 0) sequence.push_back(message);
    }
    EXPECT_EQ(sequence, (std::vector<std::string>{"Scene 'Init' loaded",
                                                  "Loading curtain done; activating scene 'Gameplay'",
                                                  "Scene 'Gameplay' loaded"}));
    // Comparing with an empty list, not a count, makes a failure print the messages themselves.
    EXPECT_EQ(Messages(Engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(Messages(Engine::LogLevel::Exception), std::vector<std::string>{});
}

TEST_F(StartUpTest, GameplayRunsItsClockAndCalendar) {
    host->RunFrames(200, Frame);
    ASSERT_EQ(Active(), "Gameplay");
    Engine::Scene& game = *host->Scenes().ActiveScene();
    auto* calendar = game.FindFirst<Runtime::Environment::GameCalendar>();
    ASSERT_NE(calendar, nullptr);
    ASSERT_NE(game.Container(), nullptr);
    // Addresses are compared: the calendar must use the very clock the container hands out, not
    // another of the same type.
    EXPECT_EQ(calendar->Clock(), &game.Container()->Resolve<Runtime::Environment::IGameClock>());
    EXPECT_NE(game.Container()->TryResolve<Infrastructure::Services::GameSignals::IGameSignalBus>(), nullptr);
    EXPECT_TRUE(calendar->TimeOfDay->Enabled());
    // 24 hours in 240 seconds make 0.1 game hour per real second. The one-second waits below would
    // move the hour by 0.1 if the clock ran, and five seconds give the 0.5 expected at the end.
    EXPECT_FLOAT_EQ(calendar->CycleDurationSeconds(), 240.0f);
    EXPECT_NO_THROW(game.Container()->Resolve<Runtime::Inventory::ItemQualityService>());

    // The game opens on the main menu over the frozen garden.
    const float atMenu = calendar->Hour();
    host->RunFrames(60, Frame);
    EXPECT_FLOAT_EQ(calendar->Hour(), atMenu);

    // Leaving the menu alone must not start the clock; it moves only after the tutorial is set
    // aside.
    TestSupport::EnterGameplay(game);
    // A new game's clock stands for the tutorial until the first defenders are planted.
    host->RunFrames(60, Frame);
    EXPECT_FLOAT_EQ(calendar->Hour(), atMenu);
    TestSupport::SetTutorialAside(game);
    const float before = calendar->Hour();
    host->RunFrames(300, Frame); // five real seconds: half a game hour
    EXPECT_NEAR(calendar->Hour() - before, 0.5f, 0.01f);
    EXPECT_EQ(calendar->DayIndex(), 1);
}

// What garden --headless --frames 240 runs: the curtain, then Gameplay with its services.
TEST_F(StartUpTest, GameplayWiresThePlayerTheQuestsAndTheServicesWithoutErrors) {
    host->RunFrames(240, Frame);
    ASSERT_EQ(Active(), "Gameplay");
    Engine::Scene& game = *host->Scenes().ActiveScene();
    Engine::DI::Container& c = *game.Container();

    auto* player = game.FindFirst<Runtime::Inventory::Inventory>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->GetGameObject().Name(), "Player");
    EXPECT_EQ(player->SlotsLength(), 35);
    EXPECT_EQ(player->SelectableSlotsLength(), 8);
    EXPECT_EQ(&c.Resolve<Runtime::Inventory::Inventory>(), player);
    // The interface reference is cast back to Inventory before the comparison, which shows that
    // both registrations lead to one object.
    EXPECT_EQ(dynamic_cast<Runtime::Inventory::Inventory*>(&c.Resolve<Runtime::Inventory::IInventoryTransactionStore>()),
              player);

    auto* quests = game.FindFirst<Infrastructure::Services::Quests::QuestController>();
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->GetGameObject().Name(), "QuestController");
    EXPECT_EQ(&c.Resolve<Infrastructure::Services::Quests::QuestController>(), quests);
    // The tutorials first, then the trader's gift quests, which wait for the truck.
    ASSERT_EQ(quests->Quests.size(), 4u);
    const char* ids[] = {"Day1Tutorial", "Day2ShopTutorial", "ShovelGift", "CrawlerWarning"};
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_NE(quests->Quests[i], nullptr);
        EXPECT_EQ(quests->Quests[i]->Id, ids[i]);
        EXPECT_EQ(quests->IsQuestStarted(quests->Quests[i].get()), i == 0) << ids[i] << ": only day one starts by itself";
    }

    EXPECT_NO_THROW(c.Resolve<Infrastructure::Services::Settings::IGameSettingsService>());
    EXPECT_NO_THROW(c.Resolve<Infrastructure::Services::Inputs::IInput>());
    const auto ticks = c.ResolveAll<Engine::DI::ITickable>();
    ASSERT_FALSE(ticks.empty());
    // The input runtime must be the first of the resolved tickables; finding it further down the
    // list is not enough. The check for an empty list comes first because front() needs an
    // element.
    EXPECT_NE(dynamic_cast<Infrastructure::Services::Inputs::DesktopInputRuntime*>(ticks.front()), nullptr);
    const std::string savePath = c.Resolve<Infrastructure::Services::PlayerSaves::IPlayerSaveService>().SavePath();
    // rfind with position 0 can match only at the start, so this asks whether the path begins with
    // the test's folder.
    EXPECT_EQ(savePath.rfind(data.string(), 0), 0u) << savePath << " is outside the test's data folder";

    EXPECT_EQ(Messages(Engine::LogLevel::Error), std::vector<std::string>{});
    EXPECT_EQ(Messages(Engine::LogLevel::Exception), std::vector<std::string>{});
}

TEST_F(StartUpTest, ReloadingGameplayBuildsEverythingAgain) {
    host->RunFrames(200, Frame);
    ASSERT_EQ(Active(), "Gameplay");
    auto* first = host->Scenes().ActiveScene()->FindFirst<Runtime::Environment::GameCalendar>();
    // Day 3 at 14:00 differs from the fresh state of day 1 at 5:00, so anything kept across the
    // reload would show.
    first->Restore(3, 14.0f);

    // Loading Gameplay by name does not go through Init and its curtain, so two frames are enough.
    // The first calendar belongs to the scene being replaced and is not used after this point.
    host->Scenes().LoadScene("Gameplay");
    host->RunFrames(2, Frame);
    auto* again = host->Scenes().ActiveScene()->FindFirst<Runtime::Environment::GameCalendar>();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->DayIndex(), 1);
    EXPECT_NEAR(again->Hour(), 5.0f, 0.01f);
    EXPECT_EQ(Messages(Engine::LogLevel::Exception), std::vector<std::string>{});
}

} // namespace
