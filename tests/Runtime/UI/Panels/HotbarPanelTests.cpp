/*
 * Checks a bar of slot cells that follows the inventory's selection, turns taps into selections
 * and opens the backpack window. The fixture builds the panel by hand beside a real inventory and
 * window controller, and each test finishes the wiring by calling Construct. A selection travels
 * from the inventory to the panel, which moves the mark and plays a click. A tap travels the other
 * way, straight to the inventory or, when touch commands are given, through those instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Support/GameplayWorld.h"
#include "Support/TestBackends.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Panels/HotbarPanel.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using Runtime::UI::Inventory::InventorySlotView;
using Runtime::UI::Panels::HotbarPanel;

// Records slot choices and item uses without passing them on to an inventory, so a test can tell a
// forwarded tap from one the panel carried out itself.
struct TouchCommands final : Infrastructure::Services::Inputs::IMobileInputCommands {
    std::vector<int> selected;
    int uses = 0;
    void SetMove(glm::vec2) override {}
    void AddLookDelta(glm::vec2) override {}
    void SetRunning(bool) override {}
    void PressJump() override {}
    void PressInteract() override {}
    void PressInventory() override {}
    void PressMenu() override {}
    void PressUseSelectedItem() override { ++uses; }
    void SelectInventorySlot(int slotIndex) override { selected.push_back(slotIndex); }
};

class HotbarTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.RecordSounds({"ui_slot_select"});
        inventory = &world.Object("Inventory").AddComponent<Runtime::Inventory::Inventory>();
        Engine::GameObject& root = world.Object("Hotbar");
        // Inactive until the cells, the button and the windows are in place, so the panel isn't
        // enabled with its fields unset.
        root.SetActive(false);
        root.AddComponent<Engine::UI::RectTransform>();
        root.AddComponent<Engine::UI::CanvasGroup>();
        panel = &root.AddComponent<HotbarPanel>();
        panel->ShowOnEnable = false;
        panel->slotViews.clear();
        for (int i = 0; i < 10; ++i) {
            Engine::GameObject& cell = root.CreateChild("Slot");
            cell.AddComponent<Engine::UI::RectTransform>().SetSizeDelta({88, 88});
            views.push_back(&cell.AddComponent<InventorySlotView>());
            panel->slotViews.emplace_back(views.back());
        }
        // views still holds the fourth cell, so index 3 can be read like the others, but the panel
        // doesn't know of it; the tests select other slots.
        panel->slotViews[3] = nullptr; // a missing cell is skipped
        auto& buttonObject = root.CreateChild("Inventory Button");
        buttonObject.AddComponent<Engine::UI::RectTransform>();
        button = &buttonObject.AddComponent<Engine::UI::Button>();
        panel->inventoryButton = button;
        hud = &world.Object("HUD").AddComponent<Runtime::UI::Windows::MainWindow>();
        backpack = &world.Object("Backpack").AddComponent<Runtime::UI::Windows::PlayerInventoryWindow>();
        Engine::GameObject& controllerObject = world.Object("Windows");
        // The window list and the initial window must be filled in before the controller becomes
        // active.
        controllerObject.SetActive(false);
        controller = &controllerObject.AddComponent<Runtime::UI::Windows::WindowsController>();
        controller->windows = {hud, backpack};
        controller->initialWindow = hud;
        controllerObject.SetActive(true);
        root.SetActive(true);
        seed->Id = "seed";
        seed->Stackable = true;
        seed->MaxStack = 10;
    }
    void Click(int view) {
        Engine::UI::PointerEventData click;
        views[static_cast<std::size_t>(view)]->OnPointerClick(click);
    }

    TestSupport::GameplayWorld world;
    Runtime::Inventory::Inventory* inventory = nullptr;
    HotbarPanel* panel = nullptr;
    std::vector<InventorySlotView*> views;
    Engine::UI::Button* button = nullptr;
    Runtime::UI::Windows::MainWindow* hud = nullptr;
    Runtime::UI::Windows::PlayerInventoryWindow* backpack = nullptr;
    Runtime::UI::Windows::WindowsController* controller = nullptr;
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seed =
        std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
};

TEST_F(HotbarTest, EverySelectionClicksAndMarksOneCellExtraCellsOnlyLoseTheirMark) {
    views[9]->SetSelected(true); // an extra cell beyond the eight selectable slots
    panel->Construct(inventory, nullptr, controller);
    // Slot 0 is marked before the test has selected anything, so Construct takes up the
    // inventory's present choice at once.
    EXPECT_TRUE(views[0]->IsSelected());
    EXPECT_FALSE(views[9]->IsSelected()) << "its mark is cleared all the same";
    EXPECT_EQ(views[9]->LocalSlotIndex(), -1) << "never bound to a slot";

    for (int slot : {2, 2, 5}) {
        inventory->SelectSlot(slot);
        // Compares the whole row, so a mark left behind fails as surely as a missing one: on slot
        // 5, cell 2 must have been cleared.
        for (std::size_t i = 0; i < views.size(); ++i) EXPECT_EQ(views[i]->IsSelected(), static_cast<int>(i) == slot) << i;
    }
    // The count covers the test from its start, so three clicks for three SelectSlot calls also
    // means that the first marking in Construct was silent.
    EXPECT_EQ(world.Played("ui_slot_select"), 3) << "the already selected slot clicks again";

    ASSERT_TRUE(inventory->TryAdd(seed.get(), 3));
    EXPECT_FALSE(views[0]->IsContentHidden());
    Click(9);
    EXPECT_EQ(inventory->SelectedSlotIndex(), 5) << "an unbound cell selects nothing";
}

TEST_F(HotbarTest, TapsSelectThroughTheTouchCommandsOrStraightAway) {
    panel->Construct(inventory, nullptr, controller);
    Click(4);
    EXPECT_EQ(inventory->SelectedSlotIndex(), 4);

    TouchCommands touch;
    // Construct runs again on a live panel and must replace the earlier wiring: had the direct
    // route survived, the tap on cell 6 would also move the inventory off slot 4.
    panel->Construct(inventory, &touch, controller);
    Click(6);
    EXPECT_EQ(touch.selected, (std::vector<int>{6}));
    EXPECT_EQ(inventory->SelectedSlotIndex(), 4) << "the input delivers the choice, not the panel";

    // The HUD's touch handler takes the same road; without touch commands it does nothing.
    hud->SelectMobileInventorySlot(1);
    // The HUD hasn't been given the commands yet, so the list keeps its single entry from the
    // panel's tap.
    EXPECT_TRUE(touch.selected.size() == 1u);
    hud->Construct(nullptr, &touch, nullptr, controller, nullptr);
    hud->SelectMobileInventorySlot(1);
    hud->PressMobileUseSelectedItem();
    EXPECT_EQ(touch.selected, (std::vector<int>{6, 1}));
    EXPECT_EQ(touch.uses, 1);
}

TEST_F(HotbarTest, TheButtonOpensTheInventoryWindow) {
    panel->Construct(inventory, nullptr, controller);
    button->OnClick().Raise();
    EXPECT_EQ(controller->CurrentWindow(), backpack);

    // Disabled, the panel lets go of the button and the inventory.
    controller->Open<Runtime::UI::Windows::MainWindow>();
    // The main window is made current first, so a button still wired to the panel would show up as
    // a switch to the backpack.
    panel->GetGameObject().SetActive(false);
    button->OnClick().Raise();
    inventory->SelectSlot(1);
    EXPECT_EQ(controller->CurrentWindow(), hud);
    // With the panel enabled, selecting a slot clicks even when it is already chosen, so a count
    // of zero means the panel no longer hears the inventory.
    EXPECT_EQ(world.Played("ui_slot_select"), 0);
}

} // namespace
