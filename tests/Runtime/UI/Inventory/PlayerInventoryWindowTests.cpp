/*
 * Drives the inventory window with scripted keys, clicks and touches and checks what it shows,
 * which locks it holds and what closes it. The fixture builds the HUD, the window and their
 * controller by hand, and each test then opens the window inside a frame and runs more frames so
 * that the scripted input reaches it. The tests share one player inventory, whose slots 0 to 7
 * fill the hotbar grid and whose slots from 8 on fill the backpack grid.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Engine/Input/KeyCode.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "InventoryUiFixture.h"

namespace {

using namespace InventoryUiTesting;
using Runtime::Inventory::ItemStack;
using Runtime::UI::Windows::MainWindow;
using Runtime::UI::Windows::PlayerInventoryWindow;
using Runtime::UI::Windows::WindowsController;
namespace Inputs = Infrastructure::Services::Inputs;

// The HUD and the inventory window, whose panel covers the middle of the screen; the
// rest of the screen is backdrop, which takes no presses.
class PlayerInventoryWindowTest : public InventoryUiFixture {
protected:
    void SetUp() override {
        InventoryUiFixture::SetUp();
        hud = &Engine::UI::UiFactory::CreateUiObject("HUD", *canvas).AddComponent<MainWindow>();
        Engine::GameObject& root = Engine::UI::UiFactory::CreateUiObject("Inventory", *canvas);
        auto& backdrop = Engine::UI::UiFactory::CreateUiObject("Backdrop", root).AddComponent<Engine::UI::Image>();
        // The image spans the whole screen, so left as a raycast target it would catch the presses
        // at (100, 100) and (1800, 1000), and the closing cases would count as presses over UI.
        backdrop.SetRaycastTarget(false);
        backdrop.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({1920, 1080});
        window = &root.AddComponent<PlayerInventoryWindow>();
        // Centred on a 1920 by 1080 screen, 800 by 600 covers x from 560 to 1360 and y from 240 to
        // 840. The points (960, 540) and (600, 600) fall inside, the two backdrop points outside.
        Engine::UI::UiFactory::CreateUiObject("Panel", root)
            .AddComponent<Engine::UI::Image>()
            .GetComponent<Engine::UI::RectTransform>()
            ->SetSizeDelta({800, 600});
        window->backpackGrid = &Grid("Backpack", 27, {600, 600});
        window->backpackGrid->GetTransform().SetParent(&root.GetTransform(), false);
        window->hotbarGrid = &Grid("Hotbar", 8, {600, 400});
        window->hotbarGrid->GetTransform().SetParent(&root.GetTransform(), false);
        controller = &scene->CreateGameObject("Windows").AddComponent<WindowsController>();
        controller->windows = {hud, window};
        controller->initialWindow = hud;
        // Construct takes the controller, so it can only run once the controller exists; the frame
        // after it lets the scene settle with the HUD as the initial window.
        window->Construct(input, cursor, *player, controls, *controller);
        Frame();
    }

    // As a press or a key would: inside a frame.
    void InFrame(std::function<void()> action) {
        // The exchange empties the action before calling it, so it runs once even if the hook
        // fires again. The hook refers to the parameter itself and so has to be removed before
        // this method returns.
        const auto hook = host.AddFrameHook(Engine::FramePhase::BeginFrame, [&action] {
            if (action) std::exchange(action, nullptr)();
        });
        Frame();
        host.RemoveFrameHook(hook);
    }
    void OpenInventory() {
        InFrame([this] { controller->Open<PlayerInventoryWindow>(); });
    }

    // The control locks are built on the input, and members are initialised in declaration order,
    // so the input stays above them.
    Inputs::PCInput input;
    Inputs::PlayerControlLockService controls{input, nullptr};
    Inputs::PCCursorLockService cursor{[](bool) {}};
    MainWindow* hud = nullptr;
    PlayerInventoryWindow* window = nullptr;
    WindowsController* controller = nullptr;
};

// View indices count within a grid: backpack view 0 shows slot 8 + 0, hotbar view 7 shows slot 7.
// The two amounts differ, so swapped grids would fail.
TEST_F(PlayerInventoryWindowTest, OpeningBindsBothGridsAndHoldsTheWorkScopes) {
    ASSERT_TRUE(player->TryAddStackToSlot(8, ItemStack(soil.get(), 2)));
    ASSERT_TRUE(player->TryAddStackToSlot(7, ItemStack(soil.get(), 3)));
    OpenInventory();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->backpackGrid->StartSlotIndex(), 8);
    EXPECT_EQ(window->backpackGrid->VisibleCount(), 27);
    EXPECT_EQ(window->hotbarGrid->VisibleCount(), 8);
    EXPECT_EQ(View(*window->backpackGrid, 0).AmountText->Text(), "2");
    EXPECT_EQ(View(*window->hotbarGrid, 7).AmountText->Text(), "3");
    EXPECT_TRUE(controls.IsMovementLocked());
    EXPECT_TRUE(controls.IsInventoryLocked());
    EXPECT_TRUE(window->Scopes().HoldsCursor());
    window->CloseToMainWindow();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(hud->IsOpen());
    EXPECT_FALSE(controls.IsMovementLocked());
    EXPECT_FALSE(window->Scopes().HoldsCursor());
}

// The first press lands in the very frame that opens the window and must not close it again; only
// a press in a later frame does.
TEST_F(PlayerInventoryWindowTest, TheInventoryKeyClosesFromTheFrameAfterOpening) {
    script->PressKey(script->NextFrame(), Engine::KeyCode::I);
    OpenInventory();
    EXPECT_TRUE(window->IsOpen());
    Frame();
    script->PressKey(script->NextFrame(), Engine::KeyCode::I);
    Frame();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(hud->IsOpen());
}

TEST_F(PlayerInventoryWindowTest, APressOutsideAllUiClosesAndOneOverUiDoesNot) {
    struct Case {
        const char* name;
        bool finger;
        glm::vec2 at;
        bool closes;
    };
    for (const Case& c : {Case{"mouse on the panel", false, {960, 540}, false},
                          Case{"mouse on the backdrop", false, {100, 100}, true},
                          Case{"finger on a cell", true, {600, 600}, false},
                          Case{"finger on the backdrop", true, {1800, 1000}, true}}) {
        SCOPED_TRACE(c.name);
        OpenInventory();
        Frame();
        // A touch needs two frames, beginning in f and ending in f + 1, so two frames run before
        // the window is checked.
        const int f = script->NextFrame();
        if (c.finger) script->TouchBegan(f, 0, c.at).TouchEnded(f + 1, 0, c.at);
        else script->MoveMouseTo(f, c.at).Click(f, 0, 1);
        Frames(2);
        EXPECT_EQ(window->IsOpen(), !c.closes);
    }
}

} // namespace
