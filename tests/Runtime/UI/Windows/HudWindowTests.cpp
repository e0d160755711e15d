/*
 * Loads a small scene with a HUD, a settings window and a backpack window, then steps the engine
 * frame by frame to check how the HUD reacts to keys, door damage, quest progress and screen
 * changes. The fixture's scene builder fills raw pointers, the test doubles are then handed over
 * through Construct, and one frame runs before a test body starts. Tests set flags on the fakes,
 * raise events or advance frames, and read the result from the window controller, the hotbar's
 * canvas group, the progress bar and the rect transform. The time scale and the screen are static
 * engine state, so they are put back afterwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Theme/UiProgressBarThemeComponent.h"
#include "Runtime/UI/Windows/HudSafeArea.h"
#include "Runtime/UI/Windows/InventoryHudReveal.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace Runtime::UI::Windows;
using Runtime::UI::Theme::UiProgressBarVariant;
namespace Quests = Infrastructure::Services::Quests;

// A fixed step turns frame counts into exact times: 10 frames are 1/6 of a second and 20 frames
// are 1/3.
constexpr float Frame = 1.0f / 60.0f;

// The two flags act as single key presses. Reading one through the interface clears it with
// std::exchange, so a press is seen by one reader in one frame and a test must set the flag again
// for the next press.
struct KeyInput final : Infrastructure::Services::Inputs::IInput {
    bool menu = false;
    bool inventory = false;
    glm::vec2 Move() override { return {}; }
    glm::vec2 Look() override { return {}; }
    bool IsRunning() override { return false; }
    bool JumpPressed() override { return false; }
    bool IsEPressed() override { return false; }
    bool IsInventoryPressed() override { return std::exchange(inventory, false); }
    bool IsMenuPressed() override { return std::exchange(menu, false); }
    bool IsLeftMouseButtonPressed() override { return false; }
    bool HasSelectedInventorySlot() override { return false; }
    int SelectedInventorySlot() override { return -1; }
};

// Tests write the fields directly and then call changed.Raise(), because a plain write to health
// or broken notifies nobody.
struct FakeDoor final : Runtime::Enemy::Core::IDoor {
    Engine::Event<> changed;
    float health = 10.0f;
    float maximum = 10.0f;
    bool broken = false;
    Engine::Event<>& StateChanged() override { return changed; }
    bool IsOpen() const override { return false; }
    bool IsBroken() const override { return broken; }
    float CurrentHealth() const override { return health; }
    float MaxHealth() const override { return maximum; }
    void EnemyEntered() override {}
    void ApplyDamage(float damage) override {
        health -= damage;
        changed.Raise();
    }
};

// With a required progress of 1, a single AddStepProgress call of 1 is enough to finish the step.
std::shared_ptr<Quests::QuestStepConfig> Step(const std::string& id) {
    auto step = std::make_shared<Quests::QuestStepConfig>();
    step->SetName("Quests/" + id);
    step->Id = id;
    step->RequiredProgress = 1;
    return step;
}

class HudWindowTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the builder can already use the tutorial
    // quest and its steps. The pointers it stores do not own anything: the components belong to
    // the scene.
    HudWindowTest() {
        Engine::Time::SetTimeScale(1.0f);
        host.Scenes().Register("Hud", [this](Engine::Scene& scene) {
            quests = &scene.CreateGameObject("Quests").AddComponent<Quests::QuestController>();
            quests->Quests.push_back(tutorial);
            inventory = &scene.CreateGameObject("Inventory").AddComponent<Runtime::Inventory::Inventory>();
            auto& hudObject = scene.CreateGameObject("HUD");
            hudObject.AddComponent<Engine::UI::RectTransform>();
            hud = &hudObject.AddComponent<MainWindow>();
            reveal = &hudObject.AddComponent<InventoryHudReveal>();
            auto& hotbarObject = scene.CreateGameObject("Hotbar");
            hotbar = &hotbarObject.AddComponent<Engine::UI::CanvasGroup>();
            reveal->hotbar = hotbar;
            // The reveal gets the same shared quest and step objects that the quest controller
            // holds, so progress reported on them concerns the step it watches.
            reveal->tutorial = tutorial;
            reveal->takePlantsStep = takePlants;
            auto& doorBar = scene.CreateGameObject("Door Health");
            doorBar.AddComponent<Engine::UI::RectTransform>();
            bar = &doorBar.AddComponent<Runtime::UI::Theme::UiProgressBarThemeComponent>();
            label = &scene.CreateGameObject("Door Label").AddComponent<Engine::UI::TextLabel>();
            hud->doorHealthRoot = &doorBar;
            hud->doorHealthProgress = bar;
            hud->doorHealthText = label;
            settings = &scene.CreateGameObject("Settings").AddComponent<SettingsWindow>();
            backpack = &scene.CreateGameObject("Backpack").AddComponent<PlayerInventoryWindow>();
            controller = &scene.CreateGameObject("Windows").AddComponent<WindowsController>();
            // The HUD is also the initial window, so each test starts with it as the current one
            // and no setup call to open it.
            controller->windows = {hud, settings, backpack};
            controller->initialWindow = hud;
        });
        // Loading runs the builder, which sets the pointers used below. The Construct calls must
        // therefore come after it, while the pointers are still null before it.
        host.Scenes().LoadScene("Hud");
        hud->Construct(&input, nullptr, nullptr, controller, &door);
        reveal->Construct(inventory, quests);
        Frames(1);
    }
    // One test pauses time. Restoring the scale here also covers a test that leaves its body early
    // through a failed ASSERT.
    ~HudWindowTest() override { Engine::Time::SetTimeScale(1.0f); }

    void Frames(int count) { host.RunFrames(count, Frame); }
    // Runs the action at the start of a frame, before the later phases of that same frame. The
    // exchange empties the function before calling it, so it runs once even if the hook fires
    // again. The hook holds a reference to the parameter, so it has to be removed before this
    // returns.
    void InFrame(std::function<void()> action) {
        const auto hook = host.AddFrameHook(Engine::FramePhase::BeginFrame, [&action] {
            if (action) std::exchange(action, nullptr)();
        });
        host.Step(Frame);
        host.RemoveFrameHook(hook);
    }
    bool BarShown() const { return hud->doorHealthRoot->ActiveSelf(); }

    Engine::Host host;
    KeyInput input;
    FakeDoor door;
    std::shared_ptr<Quests::QuestStepConfig> readNote = Step("ReadNote");
    std::shared_ptr<Quests::QuestStepConfig> takePlants = Step("TakePlants");
    // The initialiser reads readNote and takePlants, so those two members must stay declared above
    // this one. Tests finish the steps in the listed order.
    std::shared_ptr<Quests::QuestConfig> tutorial = [this] {
        auto quest = std::make_shared<Quests::QuestConfig>();
        quest->SetName("Quests/Day1Tutorial");
        quest->Id = "Day1Tutorial";
        quest->Steps = {readNote, takePlants, Step("PlantDefenders")};
        return quest;
    }();
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seed = [] {
        auto item = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
        item->Id = "seed";
        return item;
    }();
    Quests::QuestController* quests = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    MainWindow* hud = nullptr;
    InventoryHudReveal* reveal = nullptr;
    Engine::UI::CanvasGroup* hotbar = nullptr;
    Runtime::UI::Theme::UiProgressBarThemeComponent* bar = nullptr;
    Engine::UI::TextLabel* label = nullptr;
    SettingsWindow* settings = nullptr;
    PlayerInventoryWindow* backpack = nullptr;
    WindowsController* controller = nullptr;
};

TEST_F(HudWindowTest, TheDoorBarShowsOnlyWhileTheDoorIsDamagedButStanding) {
    struct Case {
        const char* Name;
        float Health;
        bool Broken;
        bool Shown;
        UiProgressBarVariant Variant;
        std::string Label;
    };
    // The label rounds health up, so 9.5 reads as 10, 2.4 as 3 and 0.01 as 1: a standing door does
    // not show 0. The bar keeps the exact fraction, for example 2.4 / 10 = 0.24. In the hidden
    // cases the variant, value and label are still expected to be updated.
    const Case cases[] = {
        {"full", 10.0f, false, false, UiProgressBarVariant::Success, "10 / 10"},
        {"9.5", 9.5f, false, true, UiProgressBarVariant::Success, "10 / 10"},
        {"half", 5.0f, false, true, UiProgressBarVariant::Warning, "5 / 10"},
        {"2.4", 2.4f, false, true, UiProgressBarVariant::Danger, "3 / 10"},
        {"0.01", 0.01f, false, true, UiProgressBarVariant::Danger, "1 / 10"},
        {"broken", 0.0f, true, false, UiProgressBarVariant::Danger, "0 / 10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        door.health = c.Health;
        door.broken = c.Broken;
        door.changed.Raise();
        EXPECT_EQ(BarShown(), c.Shown);
        EXPECT_EQ(bar->Variant(), c.Variant);
        EXPECT_NEAR(bar->NormalizedValue(), c.Health / 10.0f, 1e-5f);
        EXPECT_EQ(label->Text(), c.Label);
    }

    // Without a door the bar stays hidden and nothing else is touched.
    door.broken = false;
    // At 4 of 10 the bar is visible, which makes the hiding below a real change and leaves "4 /
    // 10" as a recognisable old label.
    door.health = 4.0f;
    door.changed.Raise();
    ASSERT_TRUE(BarShown());
    // A second Construct replaces the first binding. Passing a null door is a supported state: the
    // bar is hidden at once, without waiting for a frame.
    hud->Construct(&input, nullptr, nullptr, controller, nullptr);
    EXPECT_FALSE(BarShown());
    EXPECT_EQ(label->Text(), "4 / 10");
    door.health = 10.0f;
    door.changed.Raise(); // the old door's events no longer reach the window
    EXPECT_EQ(label->Text(), "4 / 10");
}

TEST_F(HudWindowTest, KeysAreIgnoredInTheFrameTheHudOpens) {
    // Settings has to be current first, so that opening the HUD inside the next frame is a real
    // change of window.
    controller->Open(static_cast<IWindow*>(settings));
    // The HUD opens and the menu key goes down at the start of the same frame, so the HUD's own
    // update could still see the press. Acting on it would switch straight back to settings.
    InFrame([this] {
        controller->Open<MainWindow>();
        input.menu = true;
    });
    EXPECT_EQ(controller->CurrentWindow(), hud) << "the key that brought the HUD back did not act again";

    // The flag is raised again, so this check holds whether or not the ignored press was consumed.
    // One frame later the HUD does accept the key.
    input.menu = true;
    Frames(1);
    EXPECT_EQ(controller->CurrentWindow(), settings);
}

TEST_F(HudWindowTest, TheInventoryKeyWaitsForTheHotbarToBeRevealed) {
    // The inventory is still empty and no quest step is done, so the hotbar is locked, fully
    // transparent and lets raycasts through.
    input.inventory = true;
    Frames(1);
    EXPECT_EQ(controller->CurrentWindow(), hud);
    EXPECT_FALSE(hud->CanOpenInventory());
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 0.0f);
    EXPECT_FALSE(hotbar->BlocksRaycasts());

    // CanOpenInventory turns true as soon as the item is added, before a frame has run. The canvas
    // group is checked after the next frame.
    ASSERT_TRUE(inventory->TryAdd(seed.get(), 1));
    EXPECT_TRUE(hud->CanOpenInventory());
    Frames(1);
    EXPECT_TRUE(hotbar->Interactable());
    EXPECT_TRUE(hotbar->BlocksRaycasts());
    input.inventory = true;
    Frames(1);
    EXPECT_EQ(controller->CurrentWindow(), backpack);

    // Emptied again, it stays revealed for the rest of the scene.
    inventory->Clear();
    Frames(1);
    EXPECT_TRUE(reveal->IsUnlocked());
}

TEST_F(HudWindowTest, TheTakePlantsStepRevealsTheHotbarInAThirdOfARealSecondWhilePaused) {
    // A scale of zero stops scaled time, so the fade can progress here only by using unscaled
    // time.
    Engine::Time::SetTimeScale(0.0f);
    // Finishing the first step makes take-plants the current one. The reveal waits for that step
    // to be completed, not just started.
    quests->AddStepProgress(tutorial.get(), readNote.get(), 1);
    Frames(1);
    EXPECT_FALSE(reveal->IsUnlocked()) << "the take-plants step has only begun";
    quests->AddStepProgress(tutorial.get(), takePlants.get(), 1);
    // The fade lasts 1/3 of a second, or 20 frames, so 10 frames give an alpha of 0.5. One frame
    // adds 0.05, which makes the tolerance of 0.02 tight enough to notice a fade that is one frame
    // early or late.
    Frames(10);
    EXPECT_TRUE(reveal->IsUnlocked());
    EXPECT_NEAR(hotbar->Alpha(), 0.5f, 0.02f);
    Frames(10);
    EXPECT_FLOAT_EQ(hotbar->Alpha(), 1.0f);

    // A loaded game that already owns items shows the hotbar at once, without a fade.
    auto& other = host.Scenes().ActiveScene()->CreateGameObject("Other Hotbar").AddComponent<Engine::UI::CanvasGroup>();
    auto& fresh = host.Scenes().ActiveScene()->CreateGameObject("Fresh").AddComponent<InventoryHudReveal>();
    fresh.hotbar = &other;
    // The item must be in the inventory before Construct, since this part checks the state found
    // at that moment. No frame runs before alpha is read, so a fade would still show a value below
    // 1. The quest controller may be null here.
    ASSERT_TRUE(inventory->TryAdd(seed.get(), 1));
    fresh.Construct(inventory, nullptr);
    EXPECT_FLOAT_EQ(other.Alpha(), 1.0f);
}

TEST_F(HudWindowTest, TheSafeAreaRectangleFollowsANewSafeAreaInTheNextFrame) {
    // No safe area is set yet, so the whole screen counts as safe and the anchors span 0 to 1.
    Engine::Screen::SetSize(2400, 1080);
    auto& area = hud->GetGameObject().CreateChild("Safe Area");
    auto& rect = area.AddComponent<Engine::UI::RectTransform>();
    area.AddComponent<HudSafeArea>();
    Frames(1);
    EXPECT_EQ(rect.AnchorMin(), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(rect.AnchorMax(), glm::vec2(1.0f, 1.0f));

    // Anchors are fractions of the screen width: the left edge is 120 / 2400 = 0.05 and the right
    // edge is (120 + 2160) / 2400 = 0.95. The offset stays zero, so the anchors alone place the
    // rectangle.
    Engine::Screen::SetSafeArea(Engine::Rect(120.0f, 0.0f, 2160.0f, 1080.0f)); // a notch on each side
    Frames(1);
    EXPECT_NEAR(rect.AnchorMin().x, 0.05f, 1e-5f);
    EXPECT_NEAR(rect.AnchorMax().x, 0.95f, 1e-5f);
    EXPECT_EQ(rect.OffsetMin(), glm::vec2(0.0f, 0.0f));
    // The checks above are EXPECTs, which do not leave the test, so this reset is reached even
    // after one of them fails and later tests get the default screen.
    Engine::Screen::Reset();
}

} // namespace

namespace {

// Swallows each command. What matters to the test is that a non-null pointer to it puts the HUD
// into touch mode.
struct NoTouch final : Infrastructure::Services::Inputs::IMobileInputCommands {
    void SetMove(glm::vec2) override {}
    void AddLookDelta(glm::vec2) override {}
    void SetRunning(bool) override {}
    void PressJump() override {}
    void PressInteract() override {}
    void PressInventory() override {}
    void PressMenu() override {}
    void PressUseSelectedItem() override {}
    void SelectInventorySlot(int) override {}
};

TEST_F(HudWindowTest, TouchButtonsShowOnlyInTheTouchModeAndTheUseButtonStaysHidden) {
    auto& menu = host.Scenes().ActiveScene()->CreateGameObject("Touch Menu");
    auto& use = host.Scenes().ActiveScene()->CreateGameObject("Touch Use").AddComponent<Engine::UI::Button>();
    hud->touchControls = {&menu};
    hud->mobileUseSelectedItemButton = &use;
    // The touch controls are assigned after the fixture's first Construct, so it is called again
    // to apply them. A null command object means no touch mode, and the menu button is hidden.
    hud->Construct(&input, nullptr, nullptr, controller, &door);
    EXPECT_FALSE(menu.ActiveSelf());

    NoTouch touch;
    hud->Construct(&input, &touch, nullptr, controller, &door);
    EXPECT_TRUE(menu.ActiveSelf());
    Frames(1);
    // Checked after a frame as well as after Construct, so an update that showed the use button
    // again would be caught.
    EXPECT_FALSE(use.GetGameObject().ActiveSelf());

    // The on-screen buttons do what the keys do, the reveal included.
    hud->PressMobileInventory();
    // The hotbar is still locked because the inventory is empty, so the on-screen inventory button
    // is refused just like the key.
    EXPECT_EQ(controller->CurrentWindow(), hud);
    hud->PressMobileSettings();
    EXPECT_EQ(controller->CurrentWindow(), settings);
}

} // namespace
