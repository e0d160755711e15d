/*
 * Plays the delivery chest window through scripted mouse and key input, with a real chest, player
 * inventory and window controller behind it. The fixture builds the window by hand, hands it its
 * services and only then wakes the controller, which starts on the HUD. Collected signals and save
 * requests land in one shared journal, so a test can check both what was announced and in which
 * order; Take empties it between steps. A chest has to be set before the window opens, and the
 * input helpers run the frames themselves, so expectations can follow directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Input/KeyCode.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Infrastructure/Services/Inputs/PCCursorLockService.h"
#include "Infrastructure/Services/Inputs/PCInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Inventory/InventoryUiFixture.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

namespace {

using namespace InventoryUiTesting;
using Runtime::Inventory::ItemStack;
using Runtime::UI::Theme::FlatNavyUiTheme;
using Runtime::UI::Windows::DeliveryChestWindow;
using Runtime::UI::Windows::MainWindow;
using Runtime::UI::Windows::WindowsController;
namespace Inputs = Infrastructure::Services::Inputs;
using Strings = std::vector<std::string>;

// The HUD and the chest window: a panel over the upper middle of the screen holds the
// chest's two rows, the backpack's three and the hotbar, and its buttons; the rest of the
// screen is the world.
class DeliveryChestWindowTest : public InventoryUiFixture {
public:
    void SetUp() override {
        InventoryUiFixture::SetUp();
        hud = &Engine::UI::UiFactory::CreateUiObject("HUD", *canvas).AddComponent<MainWindow>();
        Engine::GameObject& chestObject = scene->CreateGameObject("Delivery Chest");
        // Eighteen slots are exactly one page of the chest grid; tests that need a second page
        // reconfigure the inventory.
        chestObject.AddComponent<Inventory>().ConfigureSlots(18);
        deliveryChest = &chestObject.AddComponent<Runtime::Shop::MerchantDeliveryChest>();

        root = &Engine::UI::UiFactory::CreateUiObject("Chest Window", *canvas);
        auto& full = *root->GetComponent<Engine::UI::RectTransform>();
        full.SetAnchors({0, 0}, {1, 1});
        full.SetOffsetMin({0, 0});
        full.SetOffsetMax({0, 0});
        auto& panel = *Engine::UI::UiFactory::CreateUiObject("Panel", *root).GetComponent<Engine::UI::RectTransform>();
        panel.SetAnchors({0, 0}, {0, 0});
        panel.SetPivot({0, 0});
        // The panel covers 40 to 1040 across and 140 to 1040 up. That encloses the cells, which
        // run from 100 to 900 across and 250 to 900 up, while the World point at 1700, 100 stays
        // outside.
        panel.SetAnchoredPosition({40, 140});
        panel.SetSizeDelta({1000, 900});
        panel.GetGameObject().AddComponent<Engine::UI::Image>();
        window = &root->AddComponent<DeliveryChestWindow>();
        window->ChestGrid = &Rows("Chest", 18, 900);
        window->PlayerBackpackGrid = &Rows("Backpack", 27, 650);
        window->PlayerHotbarGrid = &Rows("Hotbar", 8, 250);
        window->PageText = &Engine::UI::UiFactory::CreateUiObject("Page", *root).AddComponent<Engine::UI::TextLabel>();
        window->TakeAllFeedbackText =
            &Engine::UI::UiFactory::CreateUiObject("Feedback", *root).AddComponent<Engine::UI::TextLabel>();
        window->PreviousPageButton = &UiButton("Previous");
        window->NextPageButton = &UiButton("Next");
        window->TakeAllButton = &UiButton("Take All");
        // As the scene builder does: the controller wakes with its windows listed.
        Engine::GameObject& windows = scene->CreateGameObject("Windows");
        windows.SetActive(false);
        controller = &windows.AddComponent<WindowsController>();
        controller->windows = {hud, window};
        controller->initialWindow = hud;
        // The window gets its services while the controller's object is still inactive, so they
        // are in place before the controller wakes and deals with it.
        window->Construct(input, cursor, *player, controls, *controller, signals, saves);
        windows.SetActive(true);
        // The returned subscriptions are stored because the handlers should last as long as the
        // fixture whose journal they write to.
        subscriptions.push_back(signals.Subscribe<Runtime::GameSignals::MerchantDeliveryItemCollectedSignal>(
            [this](const auto& s) { journal.push_back("collected " + s.Item->Id + " " + std::to_string(s.Amount)); }));
        subscriptions.push_back(saves.Requested().Add([this](Infrastructure::Services::Save::SaveRequestKind kind) {
            journal.push_back(kind == Infrastructure::Services::Save::SaveRequestKind::Immediate ? "saved now" : "saved");
        }));
        Frame();
    }

    // Cells in rows of nine, 100 apart, from a screen height down.
    InventoryGridPanel& Rows(const std::string& name, int cells, float top) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, *root);
        auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetOffsetMin({0, 0});
        rect.SetOffsetMax({0, 0});
        auto& grid = go.AddComponent<InventoryGridPanel>();
        // The views are added in slot order, so a view's index plus the grid's start index is the
        // inventory slot. The list is complete before Construct is called.
        for (int i = 0; i < cells; ++i) grid.slotViews.push_back(&Cell(go, name + " " + std::to_string(i), At(i, top)));
        grid.Construct(drag);
        return grid;
    }
    static glm::vec2 At(int i, float top) {
        // Columns go right and rows go down. With a top of 900, cell 11 is column 2 of row 1, at
        // 300, 800.
        return {100.0f + 100.0f * static_cast<float>(i % 9), top - 100.0f * static_cast<float>(i / 9)};
    }
    static glm::vec2 ChestCell(int i) { return At(i, 900); }
    // The player's first eight slots belong to the hotbar, so backpack cell i shows slot 8 + i:
    // cell 4 is slot 12.
    static glm::vec2 BackpackCell(int i) { return At(i, 650); }
    static constexpr glm::vec2 World{1700, 100};
    Engine::UI::Button& UiButton(const std::string& name) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, *root);
        go.AddComponent<Engine::UI::Image>();
        return go.AddComponent<Engine::UI::Button>();
    }

    // As a use of the chest would: inside a frame.
    void OpenChest() {
        // The hook may run in more than one frame, so the flag limits it to one opening. SetChest
        // goes first because opening without a chest throws.
        const auto hook = host.AddFrameHook(Engine::FramePhase::BeginFrame, [this, done = false]() mutable {
            if (!std::exchange(done, true)) {
                window->SetChest(deliveryChest);
                controller->Open(static_cast<Runtime::UI::Windows::IWindow*>(window));
            }
        });
        Frame();
        // The lambda refers to the fixture and has done its work, so it is taken out before later
        // frames run.
        host.RemoveFrameHook(hook);
    }
    void Click(glm::vec2 at) {
        // The input is scheduled for the frame about to run, and two frames pass so that press and
        // release are both handled before the test looks.
        const int f = script->NextFrame();
        script->MoveMouseTo(f, at).Click(f, 0, 1);
        Frames(2);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        // Press, first movement, arrival and release each get a frame of their own, as a real drag
        // would. The next frame's number is asked for again each time because Frame moves the
        // script on.
        int f = script->NextFrame();
        script->MoveMouseTo(f, from).MouseButtonDown(f, 0);
        Frame();
        f = script->NextFrame();
        // A first move of 30 each way with the button held starts the drag near its source, before
        // the pointer jumps to the target.
        script->MoveMouseTo(f, from + glm::vec2(30, -30));
        Frame();
        f = script->NextFrame();
        script->MoveMouseTo(f, to);
        Frame();
        f = script->NextFrame();
        script->MoveMouseTo(f, to).MouseButtonUp(f, 0);
        Frame();
    }
    // The stacks are passed by value so that there is a local vector to point to; whatever the
    // chest does to the list stays out of the test's own data.
    void Store(std::vector<ItemStack> stacks) { deliveryChest->Store(&stacks); }
    // Hands over the journal and leaves it empty. Called without using the result, it drops what
    // the arranging steps logged, so the next check sees only the action under test.
    Strings Take() { return std::exchange(journal, {}); }
    Inventory& ChestInventory() { return *deliveryChest->Inventory(); }

    Inputs::PCInput input;
    Inputs::PlayerControlLockService controls{input, nullptr};
    // The callback does nothing, so locking the cursor in a test leaves the real one alone.
    Inputs::PCCursorLockService cursor{[](bool) {}};
    Infrastructure::Services::GameSignals::GameSignalBus signals;
    Infrastructure::Services::Save::SaveRequestService saves;
    // Declared after signals and saves, and therefore destroyed before them, so the subscriptions
    // end while their sources still exist.
    std::vector<Engine::Subscription> subscriptions;
    Strings journal;
    Engine::GameObject* root = nullptr;
    MainWindow* hud = nullptr;
    Runtime::Shop::MerchantDeliveryChest* deliveryChest = nullptr;
    DeliveryChestWindow* window = nullptr;
    WindowsController* controller = nullptr;
};

TEST_F(DeliveryChestWindowTest, OpensWithoutAChestOnlyByError) {
    EXPECT_THROW(window->SetChest(nullptr), Engine::ArgumentNullError);
    try {
        // The window is opened directly, without the controller, and the error is caught by hand
        // because its text is compared as well as its type.
        window->Open();
        ADD_FAILURE() << "opened";
    } catch (const Engine::InvalidOperationError& error) {
        EXPECT_EQ(std::string(error.what()), "DeliveryChestWindow requires an active chest.");
    }
}

TEST_F(DeliveryChestWindowTest, PagesThroughTheChestAndClampsAPageThatNoLongerExists) {
    // Thirty-six slots make two pages of 18. Slot 20 is then view 2 of the second page, 20 - 18,
    // where the amount 4 is looked for below.
    ChestInventory().ConfigureSlots(36);
    ASSERT_TRUE(ChestInventory().TryAddStackToSlot(20, ItemStack(seed.get(), 4)));
    OpenChest();
    ASSERT_TRUE(window->IsOpen());
    EXPECT_EQ(window->GetPageCount(), 2);
    EXPECT_EQ(window->PageText->Text(), "1 / 2");
    EXPECT_FALSE(window->PreviousPageButton->Interactable());
    EXPECT_TRUE(window->NextPageButton->Interactable());
    EXPECT_TRUE(controls.IsMovementLocked());
    EXPECT_TRUE(window->Scopes().HoldsCursor());
    window->NextPageButton->Press();
    EXPECT_EQ(window->PageText->Text(), "2 / 2");
    EXPECT_EQ(window->ChestGrid->StartSlotIndex(), 18);
    EXPECT_EQ(View(*window->ChestGrid, 2).AmountText->Text(), "4");
    EXPECT_FALSE(window->NextPageButton->Interactable());
    // Pressing a button that is not interactable has no effect. CurrentPage counts from zero, so 1
    // is the page labelled "2 / 2".
    window->NextPageButton->Press();
    EXPECT_EQ(window->CurrentPage(), 1);

    window->CloseToMainWindow();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_FALSE(controls.IsMovementLocked());
    EXPECT_FALSE(window->Scopes().HoldsCursor());
    // The page is kept between openings, and clamped when the chest has fewer pages.
    ChestInventory().ConfigureSlots(18);
    OpenChest();
    // The window was closed on page 1, which a chest of 18 slots no longer has, so it opens on
    // page 0.
    EXPECT_EQ(window->CurrentPage(), 0);
    EXPECT_EQ(window->PageText->Text(), "1 / 1");
}

TEST_F(DeliveryChestWindowTest, AClickTakesThatStackAnnouncesItAndSavesAtOnce) {
    // The stacks fill the chest in order: soil in slot 0 and seeds in slot 1, which is the cell
    // clicked first.
    Store({ItemStack(soil.get(), 5), ItemStack(seed.get(), 3)});
    OpenChest();
    Take();
    Click(ChestCell(1));
    // The signal comes before the save request, and the save is the immediate kind, so the
    // journal's order matters here.
    EXPECT_EQ(Take(), (Strings{"collected pea_seed 3", "saved now"}));
    EXPECT_EQ(player->CountItem(seed.get()), 3);
    EXPECT_EQ(ChestInventory().CountItem(seed.get()), 0);
    EXPECT_FALSE(drag.IsDragging());  // the click's own carry ends with the take
    Click(ChestCell(4));  // an empty slot
    EXPECT_EQ(Take(), Strings{});
    // A stack that does not fit stays, and nothing is said.
    for (int i = 0; i < player->SlotsLength(); ++i) player->RestoreSlot(i, shovel.get(), 1);
    // Every player slot now holds a shovel, so the soil finds neither an empty slot nor a soil
    // stack to join.
    Click(ChestCell(0));
    EXPECT_EQ(Take(), Strings{});
    EXPECT_EQ(ChestInventory().CountItem(soil.get()), 5);
    EXPECT_TRUE(window->IsOpen());  // a click on the window's own UI keeps it open
}

TEST_F(DeliveryChestWindowTest, DraggingAStackOutTakesItAndNothingDropsIn) {
    Store({ItemStack(soil.get(), 5)});
    ASSERT_TRUE(player->TryAddStackToSlot(9, ItemStack(seed.get(), 2)));
    OpenChest();
    Take();
    Drag(ChestCell(0), BackpackCell(4));
    EXPECT_EQ(Take(), (Strings{"collected fertile_soil 5", "saved now"}));
    // The stack lands in the slot it was dropped on, 8 + 4 = 12, although earlier slots were free.
    EXPECT_EQ(Amount(*player, 12), 5);
    EXPECT_FALSE(deliveryChest->HasItems());
    EXPECT_FALSE(window->TakeAllButton->Interactable());
    // Backpack cell 1 is slot 9, where the two seeds were put. After the refused drop they are
    // still there, and neither a signal nor a save was sent.
    Drag(BackpackCell(1), ChestCell(3));  // the chest takes nothing in
    EXPECT_EQ(Amount(*player, 9), 2);
    EXPECT_FALSE(deliveryChest->HasItems());
    EXPECT_EQ(Take(), Strings{});
}

TEST_F(DeliveryChestWindowTest, TakeAllMovesEveryStackOrNothing) {
    struct Case {
        const char* name;
        // Each arrangement receives the fixture as an argument, so the table can be built once and
        // each step run later, after the inventories have been cleared.
        std::function<void(DeliveryChestWindowTest&)> arrange;
        std::string feedback;
        Engine::UI::Color colour;
        Strings journal;
        bool chestEmptied;
    };
    const Case cases[] = {
        {"an empty chest", [](DeliveryChestWindowTest&) {}, "СУНДУК ПУСТ", FlatNavyUiTheme::TextMuted(), {}, true},
        {"three stacks",
         [](DeliveryChestWindowTest& t) {
             // Each stack is announced separately, in slot order, even when two hold the same
             // item, but the whole take asks for one save.
             t.Store({ItemStack(t.soil.get(), 20), ItemStack(t.soil.get(), 4), ItemStack(t.seed.get(), 3)});
         },
         "ВСЁ ЗАБРАНО", FlatNavyUiTheme::Success(),
         {"collected fertile_soil 20", "collected fertile_soil 4", "collected pea_seed 3", "saved now"}, true},
        {"room for all but one stack",
         [](DeliveryChestWindowTest& t) {
             // The loop starts at 1 and leaves slot 0 free. The soil alone would fit there, but
             // the seeds would not, so neither stack moves and the journal stays empty.
             t.Store({ItemStack(t.soil.get(), 20), ItemStack(t.seed.get(), 3)});
             for (int i = 1; i < t.player->SlotsLength(); ++i) t.player->RestoreSlot(i, t.shovel.get(), 1);
         },
         "НЕ ХВАТАЕТ МЕСТА", FlatNavyUiTheme::DangerHover(), {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so both inventories are emptied to keep stacks and shovels
        // from the previous case out of this one.
        player->Clear();
        ChestInventory().Clear();
        c.arrange(*this);
        OpenChest();
        Take();
        // The method is called directly because the button cannot be pressed in the empty case,
        // yet the feedback for it still has to be checked.
        window->TakeAll();
        EXPECT_EQ(window->TakeAllFeedbackText->Text(), c.feedback);
        EXPECT_EQ(window->TakeAllFeedbackText->GetColor(), c.colour);
        EXPECT_EQ(Take(), c.journal);
        EXPECT_EQ(!deliveryChest->HasItems(), c.chestEmptied);
        EXPECT_EQ(window->TakeAllButton->Interactable(), deliveryChest->HasItems());
        window->CloseToMainWindow();
    }
}

TEST_F(DeliveryChestWindowTest, TheInventoryKeyOrAWorldClickCloseFromTheFrameAfterOpening) {
    Store({ItemStack(soil.get(), 5)});
    // The key is scheduled for the same frame in which the hook opens the window, the one frame
    // where it must be ignored.
    script->PressKey(script->NextFrame(), Engine::KeyCode::I);
    OpenChest();
    EXPECT_TRUE(window->IsOpen());  // the key that may have opened it does not close it
    // A frame passes between the two key presses, so the second one is a fresh press in a frame
    // after the opening.
    Frame();
    script->PressKey(script->NextFrame(), Engine::KeyCode::I);
    Frame();
    EXPECT_FALSE(window->IsOpen());
    EXPECT_TRUE(hud->IsOpen());

    OpenChest();
    // The same grace frame is left for the mouse: the click outside the panel comes only once the
    // window has been open for a frame.
    Frame();
    Click(World);
    EXPECT_FALSE(window->IsOpen());
}

TEST_F(DeliveryChestWindowTest, ChestChangesWhileOpenShowAtOnce) {
    OpenChest();
    EXPECT_FALSE(window->TakeAllButton->Interactable());
    Store({ItemStack(seed.get(), 2)});
    // No frame is run after storing, so the button and the amount have to be refreshed within the
    // Store call itself.
    EXPECT_TRUE(window->TakeAllButton->Interactable());
    EXPECT_EQ(View(*window->ChestGrid, 0).AmountText->Text(), "2");
    window->CloseToMainWindow();
    Store({ItemStack(seed.get(), 1)});  // closed: nothing listens
    // The label still shows the amount from before closing, which proves the view was not
    // refreshed by the second Store.
    EXPECT_EQ(View(*window->ChestGrid, 0).AmountText->Text(), "2");
}

} // namespace
