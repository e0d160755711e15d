#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Runtime/Audio/Core/AudioTestScene.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace Runtime::UI::Windows;
namespace PlayerSaves = Infrastructure::Services::PlayerSaves;

// Keeps the save in memory, so a test sets up a saved run by editing data before the scene loads.
// Save and Reload do nothing, which means edits stay until ResetSave or the end of the test.
class FakeSaves final : public PlayerSaves::IPlayerSaveService {
public:
    PlayerSaves::PlayerSaveData data;
    PlayerSaves::PlayerSaveData& Data() override { return data; }
    const PlayerSaves::PlayerSaveData& Data() const override { return data; }
    std::string SavePath() const override { return "player_save.v2.json"; }
    PlayerSaves::QuestProgressSaveData* TryGetQuestProgress(const std::string&) override { return nullptr; }
    PlayerSaves::QuestProgressSaveData& GetOrCreateQuestProgress(const std::string&, const std::string&) override {
        // Throwing makes an unexpected quest lookup fail loudly instead of handing back a
        // reference to made-up data.
        throw std::logic_error("not used");
    }
    void Save() override {}
    void Reload() override {}
    void ResetSave() override { data = {}; }
    std::string unreadable;
    // The exchange empties the stored path as it returns it, so a second call yields an empty
    // string. The test of the one-time notice relies on this.
    std::string TakeUnreadableSaveCopy() override { return std::exchange(unreadable, std::string()); }
};

// Models a defeat as a single flag and counts restarts, so tests can tell whether the menu asked
// for one and how it copes when that fails.
class FakeGameOver final : public Runtime::GameOver::IGameOverService {
public:
    bool over = false;
    int restarts = 0;
    bool restartThrows = false;
    bool IsGameOver() const override { return over; }
    int DefeatDayIndex() const override { return over ? 1 : 0; }
    void TriggerGameOver() override { over = true; }
    PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return over; }
    bool TryGiveSecondChance() override {
        over = false;
        return true;
    }
    void RestartRun() override {
        // Counted before the throw, so a failed attempt shows up in restarts too, while the defeat
        // flag stays as it was.
        ++restarts;
        if (restartThrows) throw std::runtime_error("disk full");
        over = false;
    }
};

// The Gameplay-like scene: a controller with the menu first, the HUD and the lose window.
class MainMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        GardenMainMenu::ResetSession();
        Runtime::Environment::SimulationPause::Reset();
        // Registering stores the builder for later; nothing is built until LoadScene. The builder
        // runs again on a reload, which is how the pointers come to name the new scene's objects.
        audio.host.Scenes().Register("Garden2", [this](Engine::Scene& scene) { Build(scene); });
    }
    void TearDown() override {
        GardenMainMenu::ResetSession();
        Runtime::Environment::SimulationPause::Reset();
    }

    // Puts the label on a child object, where ContinueLabel searches for it. The returned
    // reference belongs to the scene and lasts as long as the object does.
    Engine::UI::Button& AddButton(Engine::Scene& scene, Engine::GameObject& parent, const std::string& name) {
        auto& object = scene.CreateGameObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        auto& label = scene.CreateGameObject(name + " Label");
        label.GetTransform().SetParent(&object.GetTransform(), false);
        label.AddComponent<Engine::UI::TextLabel>();
        return object.AddComponent<Engine::UI::Button>();
    }

    // Fills the public fields first and calls Construct last, so the windows receive their
    // services with the buttons and the controller already in place.
    void Build(Engine::Scene& scene) {
        auto& menuObject = scene.CreateGameObject("Menu");
        menu = &menuObject.AddComponent<GardenMainMenu>();
        menu->ContinueButton = &AddButton(scene, menuObject, "Continue");
        menu->NewGameButton = &AddButton(scene, menuObject, "New Game");
        auto& confirmation = scene.CreateGameObject("Confirmation");
        confirmation.GetTransform().SetParent(&menuObject.GetTransform(), false);
        menu->Confirmation = &confirmation;
        menu->ConfirmButton = &AddButton(scene, confirmation, "Confirm");
        menu->CancelButton = &AddButton(scene, confirmation, "Cancel");
        auto& progress = scene.CreateGameObject("Progress");
        progress.GetTransform().SetParent(&menuObject.GetTransform(), false);
        menu->ProgressText = &progress.AddComponent<Engine::UI::TextLabel>();
        hud = &scene.CreateGameObject("HUD").AddComponent<MainWindow>();
        lose = &scene.CreateGameObject("Lose").AddComponent<LoseWindow>();
        controller = &scene.CreateGameObject("Windows").AddComponent<WindowsController>();
        controller->windows = {menu, hud, lose};
        controller->initialWindow = menu;
        // What the container hands over, in the order it would.
        menu->Construct(*controller, controls, cursor, clock, gameOver, &saves, &audio.host.Scenes(), nullptr);
        lose->Construct(gameOver, controls, cursor, clock, *controller, &audio.host.Scenes());
    }

    void Start() { audio.host.Scenes().LoadScene("Garden2"); }
    // Reads through the menu pointer of the latest build, so Start must have run. The true
    // argument includes inactive children in the search.
    std::string ContinueLabel() const {
        return menu->ContinueButton->GetComponentInChildren<Engine::UI::TextLabel>(true)->Text();
    }
    // Clicks arrive during a frame, as the event system delivers them.
    void Click(Engine::UI::Button* button) { InFrame([button] { button->OnClick().Raise(); }); }
    // Runs the action inside one stepped frame. The hook refers to the local parameter, so it has
    // to be removed before this method returns.
    void InFrame(std::function<void()> action) {
        // The action is swapped for null before it is called, so it runs once even if the hook
        // fires again during the same step.
        const auto hook = audio.host.AddFrameHook(Engine::FramePhase::BeginFrame, [&action] {
            if (action) std::exchange(action, nullptr)();
        });
        audio.host.Step(AudioTestScene::Frame);
        audio.host.RemoveFrameHook(hook);
    }

    AudioTestScene audio;
    FakeSaves saves;
    FakeGameOver gameOver;
    Infrastructure::Services::Inputs::PCInput input;
    // Built from input, which therefore has to be declared above it: members are initialised in
    // declaration order.
    Infrastructure::Services::Inputs::PlayerControlLockService controls{input, nullptr};
    Infrastructure::Services::Inputs::PCCursorLockService cursor{[](bool) {}};
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    // These four pointers are borrowed from the scene, null until Start and overwritten by a
    // reload.
    GardenMainMenu* menu = nullptr;
    MainWindow* hud = nullptr;
    LoseWindow* lose = nullptr;
    WindowsController* controller = nullptr;
};

// With default save data and no defeat there is nothing to continue, so the first button doubles
// as the new-game button and the separate one is hidden.
TEST_F(MainMenuTest, FreshInstallOffersANewGameThatEntersTheHud) {
    Start();
    EXPECT_EQ(controller->CurrentWindow(), menu);
    EXPECT_EQ(ContinueLabel(), "НОВАЯ ИГРА");
    EXPECT_FALSE(menu->NewGameButton->GetGameObject().ActiveSelf());
    EXPECT_EQ(menu->ProgressText->Text(), "Сад ждёт тебя");
    // Modal: the simulation stands still and controls are locked.
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused());
    EXPECT_TRUE(controls.IsMovementLocked());

    Click(menu->ContinueButton);
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(controls.IsMovementLocked());
}

// A save that could not be read started this new game: the menu says so once, with where
// the file was kept, and greets as usual the next time it opens.
TEST_F(MainMenuTest, AnUnreadableSaveIsToldOnceWithWhereTheFileWasKept) {
    saves.unreadable = "/data/player_save.v2.unreadable-20240305-140709.json";
    Start();
    EXPECT_EQ(menu->ProgressText->Text(),
              "Сохранение не удалось прочитать. Файл сохранён здесь: /data/player_save.v2.unreadable-20240305-140709.json");
    // Closing and reopening keeps the same menu object and save service, so the changed greeting
    // shows that the kept path was used up by the first opening.
    menu->Close();
    menu->Open();
    EXPECT_EQ(menu->ProgressText->Text(), "Сад ждёт тебя");
}

TEST_F(MainMenuTest, SavedRunContinuesOrStartsANewGameAfterConfirmation) {
    // This one flag is enough for the menu to treat the save as a run that can be continued.
    saves.data.Player->HasTransform = true;
    Start();
    EXPECT_EQ(ContinueLabel(), "ПРОДОЛЖИТЬ");
    EXPECT_TRUE(menu->NewGameButton->GetGameObject().ActiveSelf());

    Click(menu->NewGameButton);
    EXPECT_TRUE(menu->Confirmation->ActiveSelf());
    // Cancelling must leave the run alone: the restart count checked after the later confirmation
    // is 1, not 2.
    Click(menu->CancelButton);
    EXPECT_FALSE(menu->Confirmation->ActiveSelf());

    Click(menu->NewGameButton);
    Click(menu->ConfirmButton);
    EXPECT_EQ(gameOver.restarts, 1);
    // The reloaded scene opens the HUD instead of the menu, unpaused.
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Runtime::Environment::SimulationPause::IsPaused());
    // The reloaded scene has already used up the start request. A leftover one would make a later
    // load skip the menu.
    EXPECT_FALSE(GardenMainMenu::ConsumeGameplayStart());
}

TEST_F(MainMenuTest, ADefeatedRunContinuesIntoTheLoseWindow) {
    // The save data stays at its defaults here, so the defeat alone is what turns the label into
    // the continue text.
    gameOver.over = true;
    Start();
    EXPECT_EQ(ContinueLabel(), "ПРОДОЛЖИТЬ");
    Click(menu->ContinueButton);
    EXPECT_EQ(controller->CurrentWindow(), lose);
    EXPECT_TRUE(Runtime::Environment::SimulationPause::IsPaused()); // the lose window is modal too

    InFrame([this] { lose->SecondChance(); });
    // The second chance clears the defeat flag in the fake, and the lose window then gives way to
    // the HUD.
    EXPECT_FALSE(gameOver.over);
    EXPECT_EQ(controller->CurrentWindow(), hud);
}

TEST_F(MainMenuTest, AFailingRestartKeepsTheMenuOpenAndModal) {
    saves.data.Player->HasTransform = true;
    gameOver.restartThrows = true;
    Start();
    // Calls Restart directly, without the confirmation dialog, since the dialog is covered by
    // another test.
    InFrame([this] { menu->Restart(); });
    EXPECT_EQ(gameOver.restarts, 1);
    // The busy state has to be dropped after the failure, or the second attempt below could not go
    // through.
    EXPECT_FALSE(menu->IsRestarting());
    EXPECT_EQ(controller->CurrentWindow(), menu);
    EXPECT_TRUE(menu->Scopes().HoldsPause());
    // A failed restart must not leave a start request behind, because no scene was reloaded to use
    // it.
    EXPECT_FALSE(GardenMainMenu::ConsumeGameplayStart());

    gameOver.restartThrows = false;
    InFrame([this] { menu->Restart(); }); // the next confirm tries again
    EXPECT_EQ(gameOver.restarts, 2);
    EXPECT_EQ(controller->CurrentWindow(), hud);
}

TEST_F(MainMenuTest, WithoutAReloadableSceneNothingIsReset) {
    saves.data.Player->HasTransform = true;
    Start();
    // Hands the services over again with null in place of the scene manager. Restart has to notice
    // this before it touches the run, hence the count of 0.
    menu->Construct(*controller, controls, cursor, clock, gameOver, &saves, nullptr, nullptr);
    menu->Restart();
    EXPECT_EQ(gameOver.restarts, 0);
    EXPECT_EQ(controller->CurrentWindow(), menu);
    EXPECT_TRUE(menu->Scopes().HoldsPause());
}

TEST(GardenMainMenuVersion, DisplayVersion) {
    const std::pair<const char*, const char*> cases[] = {
        {"2.3.0", "2.3"}, {"0.1.0", "0.1"}, {"2.3", "2.3"}, {"2.3.1", "2.3.1"},
        {"2.3.0.0", "2.3.0.0"}, {"", ""}, {"beta", "beta"}, {"99999999999999999999.1.0", "99999999999999999999.1.0"},
    };
    for (const auto& [version, shown] : cases) EXPECT_EQ(GardenMainMenu::FormatDisplayVersion(version), shown) << version;
}

} // namespace
