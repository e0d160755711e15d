/*
 * Drives the BioRoot inventory window through its methods and button clicks, then reads labels,
 * button states, backpack contents and the machine's state. The fixture wires the window to a
 * scripted input, a counting window controller, a wallet and five process lines, which the tests
 * share as members. A production test fills the backpack, calls OpenOn, stages an item by line and
 * slot, and starts the line. Staging only marks the item, starting takes it, and the outputs come
 * back with TakeAll. Tests that read a line's labels or buttons call RefreshAll first.
 */
#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IInput.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootProcessLineView.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "BioRootRig.h"

namespace {

using Runtime::Bioroot::BioRootInventoryWindow;
using Runtime::Bioroot::BioRootProcessLineView;

// Escape as the test says.
class ScriptedInput final : public Infrastructure::Services::Inputs::IInput {
public:
    // The one answer a test can change. The other answers here report no movement, no presses and
    // no selected slot.
    bool Menu = false;
    glm::vec2 Move() override { return {}; }
    glm::vec2 Look() override { return {}; }
    bool IsRunning() override { return false; }
    bool JumpPressed() override { return false; }
    bool IsEPressed() override { return false; }
    bool IsInventoryPressed() override { return false; }
    bool IsMenuPressed() override { return Menu; }
    bool IsLeftMouseButtonPressed() override { return false; }
    bool HasSelectedInventorySlot() override { return false; }
    int SelectedInventorySlot() override { return -1; }
};

// Opens nothing. Opening by type raises MainOpened whatever the type is, opening by pointer is not
// counted, and CurrentWindow stays null.
class CountingWindows final : public Runtime::UI::Windows::IWindowsController {
public:
    int MainOpened = 0;
    Engine::Event<Runtime::UI::Windows::IWindow*>& CurrentWindowChanged() override { return changed_; }
    Runtime::UI::Windows::IWindow* CurrentWindow() const override { return nullptr; }
    void Open(const Runtime::UI::Windows::WindowType&) override { ++MainOpened; }
    void Open(Runtime::UI::Windows::IWindow*) override {}
    void CloseCurrent() override {}
    void CloseAll() override {}

private:
    // CurrentWindowChanged hands out a reference to this event, so it has to live as long as the
    // controller itself.
    Engine::Event<Runtime::UI::Windows::IWindow*> changed_;
};

// Adds a wired window with five lines to BioRootWorld. The input, window controller and wallet are
// members because Construct receives their addresses, and the window can use them in later calls
// of the test.
class BioRootWindowTest : public BioRootWorld {
protected:
    // The base SetUp runs first because the steps below already need the scene and the backpack.
    // The lines, chest grid and take button are assigned before Construct and Initialize, so both
    // find them in place.
    void SetUp() override {
        BioRootWorld::SetUp();
        Engine::GameObject& go = scene->CreateGameObject("BioRootWindow");
        window = &go.AddComponent<BioRootInventoryWindow>();
        economy = std::make_shared<Config::Bioroot::BioRootEconomyConfig>();
        window->Economy = economy;
        // Lines count from 0 in the order they are pushed, and tests pass the same index to
        // StageInput and BuyLine. Pushing each line into both lists keeps lines[i] and the
        // window's line i the same object.
        for (int i = 0; i < 5; ++i) {
            Engine::GameObject& lineObject = scene->CreateGameObject("Line" + std::to_string(i));
            lineObject.GetTransform().SetParent(&go.GetTransform());
            auto& line = lineObject.AddComponent<BioRootProcessLineView>();
            Engine::GameObject& time = scene->CreateGameObject("Time");
            time.GetTransform().SetParent(&lineObject.GetTransform());
            line.TimeText = &time.AddComponent<Engine::UI::TextLabel>();
            Engine::GameObject& price = scene->CreateGameObject("Price");
            price.GetTransform().SetParent(&lineObject.GetTransform());
            line.PriceText = &price.AddComponent<Engine::UI::TextLabel>();
            // The list holds the addresses of the line's four button fields, so writing through
            // *button fills the field itself and not a copy.
            for (Engine::UI::Button** button : {&line.StartButton, &line.BuyButton, &line.TakeAllButton, &line.ApplyAcceleratorButton}) {
                Engine::GameObject& b = scene->CreateGameObject("Button");
                b.GetTransform().SetParent(&lineObject.GetTransform());
                *button = &b.AddComponent<Engine::UI::Button>();
            }
            lines.push_back(&line);
            window->ProcessLines.push_back(&line);
        }
        Engine::GameObject& chestGrid = scene->CreateGameObject("Chest Grid");
        chestGrid.GetTransform().SetParent(&go.GetTransform());
        window->OutputChestGrid = &chestGrid.AddComponent<Runtime::UI::Inventory::InventoryGridPanel>();
        Engine::GameObject& takeChest = scene->CreateGameObject("Take Chest");
        takeChest.GetTransform().SetParent(&go.GetTransform());
        window->TakeChestButton = &takeChest.AddComponent<Engine::UI::Button>();
        window->Construct(&input, nullptr, backpack, nullptr, &windows, &wallet);
        window->Initialize();
        machine = &Machine(window);
    }
    // The processor is set before Open, so the window has a machine to show from the start. Tests
    // that stage, start or buy go through this first.
    void OpenOn() {
        window->SetProcessor(machine, interactor);
        window->Open();
    }

    ScriptedInput input;
    CountingWindows windows;
    Runtime::Shop::WalletService wallet;
    std::shared_ptr<Config::Bioroot::BioRootEconomyConfig> economy;
    // The window, the lines and the machine are plain pointers that own nothing; they refer to
    // objects set up for the current test's scene.
    BioRootInventoryWindow* window = nullptr;
    std::vector<BioRootProcessLineView*> lines;
    Processor* machine = nullptr;
};

// One run of this material consumes 3. Staging takes the smaller of that amount and the stack: 10
// in the slot stages 3 and may start, while 2 in the slot stages 2 and may not.
TEST_F(BioRootWindowTest, StagingReservesTheConsumeAmountWithoutTakingIt) {
    const auto triple = MakeCorpse("triple", 3.0f, 3);
    struct Case {
        int stack;
        int staged;
        bool startable;
    };
    for (const Case c : {Case{10, 3, true}, Case{2, 2, false}}) {
        SCOPED_TRACE(c.stack);
        backpack->Clear();
        ASSERT_TRUE(backpack->TryAddStackToSlot(4, {triple.get(), c.stack}));
        OpenOn();
        ASSERT_TRUE(window->StageInput(0, 4));
        // The start button is read below, so the lines have to catch up with the new staging
        // first.
        window->RefreshAll();
        EXPECT_EQ(window->StagedInput(0).Amount(), c.staged);
        EXPECT_EQ(backpack->CountItem(triple.get()), c.stack) << "nothing leaves the backpack";
        EXPECT_EQ(lines[0]->StartButton->Interactable(), c.startable);
        // Closing ends this case's staging before the next one clears the backpack and stages from
        // slot 4 again.
        window->Close();
    }
    // Starting with 3 staged of 10 takes exactly 3; the line then runs.
    OpenOn();
    // The last case left a stack of 2 behind. Without this clear the count after the start would
    // not be a plain 10 - 3 = 7.
    backpack->Clear();
    ASSERT_TRUE(backpack->TryAddStackToSlot(4, {triple.get(), 10}));
    ASSERT_TRUE(window->StageInput(0, 4));
    window->StartProcess(*lines[0]);
    EXPECT_EQ(backpack->CountItem(triple.get()), 7);
    EXPECT_TRUE(machine->HasProcessAtLine(0));
    // The hold ends with the start. If it stayed, the line would still show as staged although its
    // 3 items are already spent.
    EXPECT_TRUE(window->StagedInput(0).IsEmpty());
}

// Follows one line from staging to collecting. The corpse sits in slot 0 and the accelerator in
// slot 1, so the second argument of each staging call tells which item is offered.
TEST_F(BioRootWindowTest, StartSkipAccelerateAndTakeAll) {
    ASSERT_TRUE(backpack->TryAddStackToSlot(0, {corpse.get(), 1}));
    ASSERT_TRUE(backpack->TryAddStackToSlot(1, {catalyst.get(), 1}));
    OpenOn();
    EXPECT_FALSE(window->StageInput(0, 1)) << "an accelerator is no material";
    EXPECT_FALSE(window->StageAccelerator(0, 1)) << "nothing runs yet";
    ASSERT_TRUE(window->StageInput(0, 0));
    window->StartProcess(*lines[0]);
    ASSERT_TRUE(machine->HasProcessAtLine(0));
    // The label reads 2 h 00 min after one skipped hour, so the job takes 3 hours. The skip must
    // leave time on the job, or the accelerator would have nothing to shorten.
    ASSERT_TRUE(clock->TrySkipHours(1.0f));
    window->RefreshAll();
    EXPECT_EQ(lines[0]->TimeText->Text(), "ОСТАЛОСЬ: 2 Ч 00 МИН");
    ASSERT_TRUE(window->StageAccelerator(0, 1));
    window->ApplyAccelerator(*lines[0]);
    // Applying the accelerator is what spends it; staging it one step earlier did not have to. One
    // piece is enough to end the remaining 2 hours.
    EXPECT_EQ(backpack->CountItem(catalyst.get()), 0);
    window->RefreshAll();
    EXPECT_EQ(lines[0]->TimeText->Text(), "ГОТОВО К ПОЛУЧЕНИЮ");
    EXPECT_TRUE(lines[0]->TakeAllButton->Interactable());
    window->TakeAll(*lines[0]);
    EXPECT_EQ(Contents(*backpack), (std::vector<std::string>{"fertile_soilx2", "pea_shooter_seedx1"}));
    // Taking the outputs also frees the line; a finished batch left waiting would keep the machine
    // busy.
    EXPECT_FALSE(machine->IsProcessing());
}

// Minutes are cut down, not rounded: 1 h 59.7 min would round to 60 minutes, but shows as 1 h 59.
// Zero and negative time both show as 0 h 00, so an overdue job never prints a minus sign.
TEST_F(BioRootWindowTest, RemainingTimeNeverReadsSixtyMinutes) {
    struct Case {
        float hours;
        const char* text;
    };
    for (const Case c : {Case{1.0f + 59.7f / 60.0f, "ОСТАЛОСЬ: 1 Ч 59 МИН"}, Case{2.5f, "ОСТАЛОСЬ: 2 Ч 30 МИН"},
                         Case{0.0f, "ОСТАЛОСЬ: 0 Ч 00 МИН"}, Case{-1.0f, "ОСТАЛОСЬ: 0 Ч 00 МИН"}}) {
        EXPECT_EQ(BioRootProcessLineView::FormatRemaining(c.hours), c.text) << c.hours;
    }
}

TEST_F(BioRootWindowTest, LinesAreBoughtInOrderWithCoins) {
    OpenOn();
    window->RefreshAll();
    EXPECT_EQ(lines[1]->PriceText->Text(), "500");
    EXPECT_FALSE(lines[1]->BuyButton->Interactable()) << "no coins";
    wallet.SetBalance(600);
    window->RefreshAll();
    EXPECT_TRUE(lines[1]->BuyButton->Interactable());
    EXPECT_FALSE(lines[2]->BuyButton->Interactable()) << "not the next line";
    // The machine has one line open, so the next one for sale is index 1. Asking for index 2 skips
    // it, and the capacity stays at 1.
    window->BuyLine(2);
    EXPECT_EQ(machine->ProcessingCapacity, 1);
    window->BuyLine(1);
    EXPECT_EQ(machine->ProcessingCapacity, 2);
    EXPECT_EQ(wallet.Balance(), 100);
    EXPECT_TRUE(lines[1]->IsUnlocked());

    // A price list shorter than the lines: "—" and no buying.
    economy->ProcessUnlockPrices = std::vector<int>{0, 500, 1200};
    window->RefreshAll();
    // Three prices cover indexes 0 to 2, so index 3 lies past the end of the list and must not be
    // read from it.
    EXPECT_EQ(lines[3]->PriceText->Text(), "—");
}

// Update runs for the first time after Open with the menu key already down. The key press that
// belongs to the opening frame must not go on to open another window.
TEST_F(BioRootWindowTest, EscapeInTheOpeningFrameIsIgnored) {
    OpenOn();
    input.Menu = true;
    window->Update();
    EXPECT_EQ(windows.MainOpened, 0);
}

// The corpse stays in its slot while staged, so closing does not have to find room for it. That is
// why the filled backpack matters: an item handed back at close would have no free slot.
TEST_F(BioRootWindowTest, NothingStagedIsLostBySaveQuitOrFullBackpack) {
    ASSERT_TRUE(backpack->TryAddStackToSlot(0, {corpse.get(), 1}));
    OpenOn();
    ASSERT_TRUE(window->StageInput(0, 0));
    // A save taken now holds the corpse: it is still in the backpack.
    EXPECT_EQ(backpack->CountItem(corpse.get()), 1);
    // A full backpack at close loses nothing either.
    for (int i = 1; i < backpack->SlotsLength(); ++i) ASSERT_TRUE(backpack->TryAddStackToSlot(i, {shovel.get(), 1}));
    window->Close();
    EXPECT_EQ(backpack->CountItem(corpse.get()), 1);
    // The hold must go with the window, or the corpse would stay reserved for a line nobody is
    // looking at.
    EXPECT_FALSE(window->Reservations().HasHold(0));
}

TEST_F(BioRootWindowTest, AChestWithoutAMachineShowsNoMachine) {
    // Opening on the machine first gives the window an old processor, so the test can tell that
    // the loose chest replaces it and does not merely find it empty.
    OpenOn();
    window->Close();
    Engine::GameObject& loose = scene->CreateGameObject("LooseChest");
    auto& chest = loose.AddComponent<Runtime::Bioroot::BioRootOutputStorage>();
    chest.Construct(window, &requests, nullptr, &bus);
    ASSERT_TRUE(chest.TryInteract(*interactor));
    EXPECT_EQ(window->Processor(), nullptr);
    EXPECT_EQ(window->Storage(), &chest);
    window->Open();
    EXPECT_FALSE(lines[0]->IsUnlocked());
}

// Three slots share a row of 184 x 84 with two gaps of 8: (184 - 16) / 3 = 56. They stand at x =
// 0, 64 and 128, and y = -(84 - 56) / 2 = -14 centres them in the row's height.
TEST_F(BioRootWindowTest, ThreeOutputsShowAsThreeSquareSlotsEightApart) {
    Engine::TemplateLibrary library;
    const Engine::Template& cell = library.Register("Cell", [](Engine::GameObject& root) {
        root.AddComponent<Engine::UI::RectTransform>();
    });
    BioRootProcessLineView& line = *lines[0];
    Engine::GameObject& row = Engine::UI::UiFactory::CreateUiObject("Row", line.GetGameObject());
    auto& rowRect = *row.GetComponent<Engine::UI::RectTransform>();
    rowRect.SetSizeDelta({184, 84});
    // Anchors and pivot both sit at the top left, so the anchored position is the slot's own top
    // left corner and a negative y moves it down.
    const auto authored = [&](const char* name, float x) {
        Engine::GameObject& go = cell.Instantiate(*scene, &row.GetTransform());
        go.SetName(name);
        auto& rect = *go.GetComponent<Engine::UI::RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetPivot({0, 1});
        rect.SetSizeDelta({84, 84});
        rect.SetAnchoredPosition({x, 0});
        return &rect;
    };
    // The two-slot layout: 4 + 84 + 8 = 96 is where the second slot starts. These are the places
    // the slots must return to later.
    line.FirstResult = authored("ResultSlot_1", 4);
    line.SecondResult = authored("ResultSlot_2", 96);
    line.ResultSlotTemplate = &cell;
    const auto third = MakeBioItem<Config::Inventory::Item::InventoryItemConfig>("culture", ItemType::MutationMaterial);
    ASSERT_TRUE(backpack->TryAdd(corpse.get(), 1));
    OpenOn();
    ASSERT_TRUE(window->StageInput(0, 0));
    window->StartProcess(*lines[0]);
    // The job has to be finished first, so that the extra output joins the waiting batch as its
    // third result. With no batch waiting it would go to the chest.
    ASSERT_TRUE(machine->TryCompleteProcess());
    Config::Inventory::Item::BioRootMaterialOutput extra;
    extra.Item = third;
    const std::vector<Config::Inventory::Item::BioRootMaterialOutput> outputs{extra};
    machine->EnsureBonusOutputs(&outputs);
    window->RefreshAll();

    // This reference is used again after TakeAll, where the third slot is expected to be hidden
    // but still in the list.
    const auto& slots = line.ResultSlots();
    ASSERT_EQ(slots.size(), 3u);
    EXPECT_EQ(slots[2]->GetGameObject().Name(), "ResultSlot_3");
    const float size = (184.0f - 16.0f) / 3.0f;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(slots[i]->SizeDelta().x, size) << i;
        EXPECT_FLOAT_EQ(slots[i]->SizeDelta().y, size) << i;
        EXPECT_FLOAT_EQ(slots[i]->AnchoredPosition().x, static_cast<float>(i) * (size + 8.0f)) << i;
        EXPECT_FLOAT_EQ(slots[i]->AnchoredPosition().y, -(84.0f - size) / 2.0f) << i;
    }
    // Taken: the two authored slots return to their places and size.
    window->TakeAll(line);
    window->RefreshAll();
    EXPECT_FLOAT_EQ(line.FirstResult->AnchoredPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(line.SecondResult->SizeDelta().x, 84.0f);
    EXPECT_FALSE(slots[2]->GetGameObject().ActiveSelf());
}

} // namespace

namespace {

// The cellar chest in workbench mode used to open a window that neither showed it nor
// emptied it, so outputs topped up into it could never be taken.
TEST_F(BioRootWindowTest, TheWindowShowsTheMachinesChestAndTakesItAllOrNothing) {
    auto& grid = *window->OutputChestGrid;
    auto& takeChest = *window->TakeChestButton;
    // Counts the signals over the whole test: none for the refused take, one for the take that
    // moves both stacks.
    int collected = 0;
    const auto collectedSignals = bus.Subscribe<Runtime::GameSignals::BioRootOutputCollectedSignal>(
        [&](const Runtime::GameSignals::BioRootOutputCollectedSignal&) { ++collected; });

    // The bonus path: no finished batch waits, so the top-up lands in the chest.
    Config::Inventory::Item::BioRootMaterialOutput soilBonus, seedBonus;
    soilBonus.Item = soil;
    seedBonus.Item = seed;
    const std::vector<Config::Inventory::Item::BioRootMaterialOutput> bonus{soilBonus, seedBonus};
    machine->EnsureBonusOutputs(&bonus);
    Runtime::Inventory::Inventory& chest = ChestOf(*machine);
    ASSERT_EQ(Contents(chest), (std::vector<std::string>{"fertile_soilx1", "pea_shooter_seedx1"}));

    // Opened from the chest as from the machine, the window shows that chest, for looking only.
    for (bool fromChest : {true, false}) {
        // Both ways in must lead to the same chest. The window is closed after each pass, so the
        // second one cannot pass on what the first left on screen.
        if (fromChest) {
            window->SetStorage(machine->ResolvedOutputStorage());
        } else {
            window->SetProcessor(machine, interactor);
        }
        window->Open();
        EXPECT_EQ(window->ShownChest(), machine->ResolvedOutputStorage());
        EXPECT_EQ(grid.Inventory(), &chest);
        EXPECT_FALSE(grid.TryBeginDrag(0, nullptr)) << "one stack at a time would break the chest's all-or-nothing rule";
        EXPECT_TRUE(takeChest.Interactable());
        window->Close();
    }
    OpenOn();

    // A backpack with room for one of the two stacks takes neither.
    for (int i = 0; i < backpack->SlotsLength() - 1; ++i) ASSERT_TRUE(backpack->TryAdd(shovel.get(), 1));
    takeChest.OnClick().Raise();
    EXPECT_EQ(Contents(chest), (std::vector<std::string>{"fertile_soilx1", "pea_shooter_seedx1"}));
    // Each shovel fills a slot of its own, leaving one free. The refused take must leave that slot
    // free too, or one stack would have been moved alone.
    EXPECT_EQ(Contents(*backpack).size(), static_cast<std::size_t>(backpack->SlotsLength() - 1));
    EXPECT_EQ(collected, 0);

    backpack->Clear();
    ASSERT_TRUE(backpack->TryAdd(shovel.get(), 1));
    // Drops what earlier steps wrote, so the check below sees just the entry made by this take.
    log.clear();
    takeChest.OnClick().Raise();
    EXPECT_TRUE(Contents(chest).empty());
    EXPECT_EQ(Contents(*backpack), (std::vector<std::string>{"shovelx1", "fertile_soilx1", "pea_shooter_seedx1"}));
    EXPECT_EQ(collected, 1) << "the quest's collect step hears it";
    EXPECT_EQ(log, std::vector<std::string>{"immediate"});
    EXPECT_FALSE(takeChest.Interactable());
    EXPECT_FALSE(window->TakeChestOutputs()) << "an empty chest gives nothing";
}

} // namespace
