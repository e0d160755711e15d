// The prompts in the real Gameplay scene with its real save service and files: which prompts
// come back after the game is closed while they show, and the goal waiting behind the inventory.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Tutorial/GardenGoalPresenter.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/HeadlessGameplay.h"
#include "Support/WaitForSaveRestore.h"

namespace {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
namespace Windows = Runtime::UI::Windows;
using Infrastructure::Services::Quests::QuestController;

class PromptGameplayTest : public TestSupport::HeadlessGameplayTest {
protected:
    // The scene after its save was restored, in play.
    void Play() {
        Load();
        TestSupport::WaitForSaveRestore(*host);
        Step(2);
        controller = Find<Windows::WindowsController>();
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(Windows::GardenPromptWindow::IsHud(controller->CurrentWindow()));
    }
    // Closes the game without a word to it, as a killed app is, and starts it again on the same files.
    void Restart() {
        host.reset();
        SetUp();
        Play();
    }
    PlayerSaves::RunStateSaveData& State() {
        auto& tree = Resolve<PlayerSaves::IPlayerSaveService>().Data();
        if (!tree.RunState) tree.RunState.emplace();
        return *tree.RunState;
    }
    std::string SaveFile() {
        std::ifstream file(Resolve<PlayerSaves::IPlayerSaveService>().SavePath());
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }
    // Lets the due checkpoint reach the file.
    void Settle() { Step(10); }

    // The final tutorial stands for the day-two quest the goal follows: the first quest of the
    // scene, taken to its end.
    const Infrastructure::Services::Quests::QuestConfig* FinishFinalTutorial(bool complete) {
        auto& quests = *Find<QuestController>();
        auto* presenter = Find<Runtime::Tutorial::GardenGoalPresenter>();
        EXPECT_NE(presenter, nullptr);
        EXPECT_FALSE(quests.Quests.empty());
        if (!presenter || quests.Quests.empty()) return nullptr;
        EXPECT_TRUE(presenter->FinalTutorial && presenter->FinalTutorial->RuntimeId() == "Day2ShopTutorial")
            << "the goal follows the day-two tutorial";
        presenter->FinalTutorial = quests.Quests.front();
        const auto* quest = presenter->FinalTutorial.get();
        if (!complete) return quest;
        quests.StartQuest(quest);
        for (int round = 0; round < 64 && !quests.IsQuestCompleted(quest); ++round)
            for (const auto& step : quest->Steps)
                if (step) quests.SetStep(quest, step.get(), step->RequiredProgress);
        EXPECT_TRUE(quests.IsQuestCompleted(quest));
        return quest;
    }

    Windows::WindowsController* controller = nullptr;
};

TEST_F(PromptGameplayTest, AGameClosedOnTheRatingPromptDoesNotBringItBack) {
    Play();
    State().ShovelClaimed = true;
    State().ShovelIntroAcknowledged = true;
    Step(1);
    auto* rating = Find<Windows::GardenRatingWindow>();
    ASSERT_EQ(controller->CurrentWindow(), rating);
    Settle();
    EXPECT_NE(SaveFile().find("\"RatingPromptShown\": true"), std::string::npos) << "the opening's checkpoint";

    Restart();
    Step(30);
    EXPECT_TRUE(State().RatingPromptShown);
    EXPECT_TRUE(Windows::GardenPromptWindow::IsHud(controller->CurrentWindow()));
    EXPECT_FALSE(Find<Windows::GardenRatingWindow>()->IsOpen());
}

TEST_F(PromptGameplayTest, TheGoalWaitsBehindTheInventoryAndComesBackAfterAClosedGameUntilContinued) {
    Play();
    controller->Open<Windows::PlayerInventoryWindow>();
    FinishFinalTutorial(true);
    Step(5);
    auto* goal = Find<Windows::GardenGoalWindow>();
    EXPECT_FALSE(goal->IsOpen()) << "behind the inventory";
    controller->Open<Windows::MainWindow>();
    Step(1);
    ASSERT_EQ(controller->CurrentWindow(), goal);
    Settle();
    EXPECT_NE(SaveFile().find("\"GardenGoalAcknowledged\": false"), std::string::npos);

    Restart();
    FinishFinalTutorial(false);
    Step(1);
    goal = Find<Windows::GardenGoalWindow>();
    ASSERT_EQ(controller->CurrentWindow(), goal) << "shown again: it was never continued";
    Step(40);
    goal->ContinueButton->Press();
    EXPECT_TRUE(Windows::GardenPromptWindow::IsHud(controller->CurrentWindow()));
    Settle();
    EXPECT_NE(SaveFile().find("\"GardenGoalAcknowledged\": true"), std::string::npos) << "the checkpoint on continue";

    Restart();
    FinishFinalTutorial(false);
    Step(30);
    EXPECT_TRUE(Windows::GardenPromptWindow::IsHud(controller->CurrentWindow()));
    EXPECT_FALSE(Find<Windows::GardenGoalWindow>()->IsOpen());
}

} // namespace
