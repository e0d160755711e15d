/*
 * Runs the window controller, the lose window and the world-space close button against small
 * fakes. SetUp puts a plain window and a lose window under one controller; the first test opens
 * them through it and reads the outcome from the windows, the lock service and the global time
 * scale. The lose window takes its pause and movement lock when it opens and gives them back when
 * it closes, so both ends are checked.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/WindowBase.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/WorldSpace/WorldInspectCloseButton.h"
#include "Support/GameplayWorld.h"

namespace {

namespace Inputs = Infrastructure::Services::Inputs;
using Runtime::UI::Windows::LoseWindow;
using Runtime::UI::Windows::WindowBase;
using Runtime::UI::Windows::WindowsController;

struct PlainWindow final : WindowBase {};

struct GameOver : Runtime::GameOver::IGameOverService {
    bool over = true, canGive = true;
    int grants = 0, restarts = 0;
    bool IsGameOver() const override { return over; }
    int DefeatDayIndex() const override { return 1; }
    void TriggerGameOver() override { over = true; }
    Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override { return {}; }
    bool CanGiveSecondChance() const override { return canGive; }
    // A refusal leaves the game over and the count as they were; a grant ends the game over.
    bool TryGiveSecondChance() override {
        if (!canGive) return false;
        ++grants;
        over = false;
        return true;
    }
    void RestartRun() override { ++restarts; }
};

struct WindowFakes {
    TestSupport::FakeInput input;
    // Built from input, so input must stay declared above it.
    Inputs::PlayerControlLockService locks{input, nullptr};
    Inputs::PCCursorLockService cursor;
    Runtime::Environment::GameClock clock{240.0f, true, 1.0f};
    GameOver gameOver;
};

// Bases are built left to right and destroyed in reverse, so the fakes outlast GameplayWorld. The
// lose window is given plain pointers to them.
class WindowStandInTest : public ::testing::Test, protected WindowFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        Engine::GameObject& holder = Object("Windows");
        plain = &holder.AddComponent<PlainWindow>();
        plain->Root = &Object("Plain Panel");
        lose = &holder.AddComponent<LoseWindow>();
        lose->Root = &Object("Lose Panel");
        lose->Construct(&gameOver, &clock, &locks, &cursor);
        controller = &holder.AddComponent<WindowsController>();
        controller->Windows = {plain, lose};
        // Called by hand only once the list is filled and both roots are set, so the controller
        // sees both windows complete.
        controller->Awake();
    }
    PlainWindow* plain = nullptr;
    LoseWindow* lose = nullptr;
    WindowsController* controller = nullptr;
};

TEST_F(WindowStandInTest, OneWindowAtATimeAndTheLoseWindowHoldsItsLeasesWhileOpen) {
    EXPECT_FALSE(lose->Root->ActiveSelf()) << "every window starts closed";
    controller->Open(static_cast<Runtime::UI::Windows::IWindow*>(plain));
    EXPECT_TRUE(plain->IsOpen());
    controller->Open<LoseWindow>();
    EXPECT_FALSE(plain->IsOpen());
    EXPECT_TRUE(lose->IsOpen());
    EXPECT_EQ(controller->CurrentWindow(), lose);
    EXPECT_TRUE(lose->HoldsPause());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(locks.IsMovementLocked());

    gameOver.canGive = false;
    lose->TakeSecondChance();
    EXPECT_TRUE(lose->IsOpen()) << "a refused chance leaves the window";
    gameOver.canGive = true;
    lose->TakeSecondChance();
    // A count of 1 shows that the refused try granted nothing.
    EXPECT_EQ(gameOver.grants, 1);
    EXPECT_FALSE(lose->IsOpen());
    EXPECT_FALSE(lose->HoldsPause());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(locks.IsMovementLocked());
}

TEST_F(WindowStandInTest, TheCloseButtonHidesOnlyForTheActionItShows) {
    auto& close = Object("Close").AddComponent<Runtime::UI::WorldSpace::WorldInspectCloseButton>();
    int pressed = 0;
    // std::function objects can't be compared with each other, so the button knows an action by
    // its shared pointer: `other` doesn't match `mine` and hides nothing.
    auto mine = std::make_shared<const std::function<void()>>([&] { ++pressed; });
    auto other = std::make_shared<const std::function<void()>>([] {});
    close.Show(mine);
    close.Hide(other);
    EXPECT_TRUE(close.IsShown());
    close.Press();
    EXPECT_EQ(pressed, 1);
    close.Hide(mine);
    EXPECT_FALSE(close.IsShown());
    // A press while hidden runs nothing, so the count stays at 1.
    close.Press();
    EXPECT_EQ(pressed, 1);
}

} // namespace
