/*
 * Plays pointer gestures against a player grid and a chest grid, then checks the inventories, the
 * drag service both grids share, and the ghost. A gesture is scripted for the coming frame, the
 * host steps that frame, and the checks read the state it leaves. The table of cases runs once by
 * mouse and once by finger, on inventories refilled before each case. Two further tests check the
 * order of the service's events and a carry whose source inventory is destroyed halfway.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Inventory/InventoryDragVisual.h"
#include "InventoryUiFixture.h"

namespace {

using namespace InventoryUiTesting;
using Runtime::Inventory::ItemStack;
using Runtime::UI::Inventory::InventoryDragVisual;

// The player's first ten slots in a row at y 900, the chest's twelve at y 600.
class InventoryDragTest : public InventoryUiFixture {
public:
    void SetUp() override {
        InventoryUiFixture::SetUp();
        // Grid() hangs its cells under the canvas, so the base SetUp has to come first.
        playerGrid = &Grid("Player Grid", 10, {100, 900});
        chestGrid = &Grid("Chest Grid", 12, {100, 600});
        playerGrid->Bind(player, 0, 10, true, true);
        // A count of 0 binds the slots from the first one to the inventory's end, here the chest's
        // twelve, one for each cell.
        chestGrid->Bind(chest, 0, 0, true, true);
        Frame();
    }

    // These centres repeat the layout Grid() builds from the start points in SetUp, 100 apart, so
    // player cell 5 is at (600, 900). Change the two together, or the gestures will miss their
    // cells.
    static glm::vec2 PlayerCell(int i) { return {100.0f + 100.0f * static_cast<float>(i), 900.0f}; }
    static glm::vec2 ChestCell(int i) { return {100.0f + 100.0f * static_cast<float>(i), 600.0f}; }
    // Clear of both rows: cells are 90 high, so the rows cover y 855 to 945 and y 555 to 645.
    static constexpr glm::vec2 Nowhere{1800, 200};

    // One pointer, the mouse or the first finger, each step replayed in its own frame.
    void Down(glm::vec2 at) {
        // The step is scripted for the frame that Frame() is about to play, so the scripting has
        // to come before the step.
        const int f = script->NextFrame();
        // A touch brings its own position, while a mouse button has none, so the mouse path moves
        // the pointer in the same frame as the press.
        if (byFinger) script->TouchBegan(f, 0, at);
        else script->MoveMouseTo(f, at).MouseButtonDown(f, 0);
        Frame();
    }
    void MoveTo(glm::vec2 at) {
        const int f = script->NextFrame();
        if (byFinger) script->TouchMoved(f, 0, at);
        else script->MoveMouseTo(f, at);
        Frame();
    }
    void Up(glm::vec2 at) {
        const int f = script->NextFrame();
        if (byFinger) script->TouchEnded(f, 0, at);
        else script->MoveMouseTo(f, at).MouseButtonUp(f, 0);
        Frame();
    }
    // Press and release share one point, so the drag threshold is not crossed and the gesture
    // counts as a tap.
    void Tap(glm::vec2 at) {
        Down(at);
        Up(at);
    }
    // Picks up, moves past the threshold and over the target; the release is left to the caller.
    void Carry(glm::vec2 from, glm::vec2 to) {
        Down(from);
        // Moves about 42 pixels (30 right and 30 down), enough to turn the press into a drag. It
        // gets its own frame, so the drag has begun before the pointer reaches the target.
        MoveTo(from + glm::vec2(30, -30));
        MoveTo(to);
    }
    void Drag(glm::vec2 from, glm::vec2 to) {
        Carry(from, to);
        Up(to);
    }

    InventoryDragVisual* Ghost() const { return scene->FindFirst<InventoryDragVisual>(true); }
    // Reads through the ghost without a check, so the ghost must already be in the scene.
    float GhostAlpha() const { return Ghost()->canvasGroup->Alpha(); }

    // Chooses the input path in Down, MoveTo and Up; the table loop sets it before each case.
    bool byFinger = false;
    InventoryGridPanel* playerGrid = nullptr;
    InventoryGridPanel* chestGrid = nullptr;
};

// One row of the table. The act gets the test as an argument and reaches its members through that
// reference, which is why those members are public: protected ones could not be reached through a
// reference to the base type.
struct DragCase {
    const char* name;
    std::function<void(InventoryDragTest&)> act;
};

TEST_F(InventoryDragTest, DragsAndTapsMoveItemsByMouseAndByFinger) {
    // Each case starts from: player slot 0 holds 3 soil, slot 1 a seed, chest slot 0 holds 12 soil.
    const std::vector<DragCase> cases{
        {"a drag onto an empty cell moves the stack (the drop runs before the end-drag)",
         [](InventoryDragTest& t) {
             t.Drag(PlayerCell(0), PlayerCell(5));
             EXPECT_EQ(Amount(*t.player, 5), 3);
             EXPECT_EQ(Amount(*t.player, 0), 0);
             EXPECT_FALSE(t.drag.IsDragging());
         }},
        {"a drag onto a different item swaps",
         [](InventoryDragTest& t) {
             t.Drag(PlayerCell(0), PlayerCell(1));
             EXPECT_EQ(ItemAt(*t.player, 0), t.seed.get());
             EXPECT_EQ(ItemAt(*t.player, 1), t.soil.get());
         }},
        {"tap then tap another cell moves",
         [](InventoryDragTest& t) {
             t.Tap(PlayerCell(0));
             EXPECT_TRUE(t.drag.IsTapSelection());
             // A tap selection marks its source but leaves the content visible, unlike a carry,
             // which hides it.
             EXPECT_TRUE(t.View(*t.playerGrid, 0).IsDragSourceHighlighted());
             EXPECT_FALSE(t.View(*t.playerGrid, 0).IsContentHidden());
             t.Tap(PlayerCell(7));
             EXPECT_EQ(Amount(*t.player, 7), 3);
             EXPECT_FALSE(t.drag.IsDragging());
         }},
        {"tapping the selected cell again unselects and moves nothing",
         [](InventoryDragTest& t) {
             t.Tap(PlayerCell(0));
             // The second tap on the source ends the selection instead of dropping the stack on
             // itself.
             t.Tap(PlayerCell(0));
             EXPECT_FALSE(t.drag.IsDragging());
             EXPECT_EQ(Amount(*t.player, 0), 3);
             EXPECT_FALSE(t.View(*t.playerGrid, 0).IsDragSourceHighlighted());
         }},
        {"a tap onto a grid that refuses drops keeps the selection",
         [](InventoryDragTest& t) {
             // The last argument makes the chest grid refuse drops. The refused tap must not end
             // the selection, so slot 0 stays the source and another tap can still place the
             // stack.
             t.chestGrid->Bind(t.chest, 0, 0, true, false);
             t.Tap(PlayerCell(0));
             t.Tap(ChestCell(3));
             EXPECT_TRUE(t.drag.IsTapSelection());
             EXPECT_EQ(t.drag.SourceSlotIndex(), 0);
             EXPECT_EQ(Amount(*t.chest, 3), 0);
         }},
        {"a drag released over nothing ends the carry and shows the source again",
         [](InventoryDragTest& t) {
             t.Carry(PlayerCell(0), Nowhere);
             // Checked before the release, because the end of the carry brings the content back.
             EXPECT_TRUE(t.View(*t.playerGrid, 0).IsContentHidden());
             t.Up(Nowhere);
             EXPECT_FALSE(t.drag.IsDragging());
             EXPECT_FALSE(t.View(*t.playerGrid, 0).IsContentHidden());
             EXPECT_FALSE(t.View(*t.playerGrid, 0).IsDragSourceHighlighted());
             EXPECT_EQ(Amount(*t.player, 0), 3);
         }},
        {"a source slot that changed item meanwhile cannot be dropped",
         [](InventoryDragTest& t) {
             t.Carry(PlayerCell(0), PlayerCell(6));
             // Swaps the item under a running carry: slot 0 is emptied of its 3 soil and given a
             // seed. The carry still stands for soil, so neither grid may accept it, and the
             // release must leave the seed where it is.
             ASSERT_TRUE(t.player->TryRemoveFromSlot(0, 3));
             ASSERT_TRUE(t.player->TryAddStackToSlot(0, ItemStack(t.seed.get(), 1)));
             EXPECT_FALSE(t.playerGrid->CanDropCurrentDrag());
             EXPECT_FALSE(t.chestGrid->CanDropCurrentDrag());
             t.Up(PlayerCell(6));
             EXPECT_EQ(Amount(*t.player, 6), 0);
             EXPECT_EQ(ItemAt(*t.player, 0), t.seed.get());
         }},
        {"a chest stack that only partly fits moves nothing",
         [](InventoryDragTest& t) {
             ASSERT_TRUE(t.player->TryAddStackToSlot(4, ItemStack(t.soil.get(), 10)));
             // Soil stacks to 20 and 10 + 12 is 22, so 2 would be left over. The move is all or
             // nothing, and both stacks keep their amounts.
             t.Drag(ChestCell(0), PlayerCell(4));
             EXPECT_EQ(Amount(*t.player, 4), 10);
             EXPECT_EQ(Amount(*t.chest, 0), 12);
         }},
        {"a resolver answering 0 takes one",
         [](InventoryDragTest& t) {
             // The resolver is the last argument and belongs to the grid that receives the drop;
             // the empty braces skip the optional callbacks before it. An answer of 0 is raised to
             // 1, so the chest goes from 12 to 11.
             t.playerGrid->Bind(t.player, 0, 10, true, true, {}, {}, {}, [](const ItemStack&) { return 0; });
             t.Drag(ChestCell(0), PlayerCell(8));
             EXPECT_EQ(Amount(*t.player, 8), 1);
             EXPECT_EQ(Amount(*t.chest, 0), 11);
         }},
        {"a resolver answering 5 takes 5 of 12 and the source grid hears of 5",
         [](InventoryDragTest& t) {
             std::vector<int> reported;
             // This callback sits on the source grid, while the resolver below sits on the target.
             // The source must hear the amount that really moved, 5, and not the 12 that were
             // picked up.
             t.chestGrid->Bind(t.chest, 0, 0, true, true, [&reported](const ItemStack& s) { reported.push_back(s.Amount()); });
             t.playerGrid->Bind(t.player, 0, 10, true, true, {}, {}, {}, [](const ItemStack&) { return 5; });
             t.Drag(ChestCell(0), PlayerCell(8));
             EXPECT_EQ(Amount(*t.player, 8), 5);
             EXPECT_EQ(Amount(*t.chest, 0), 7);
             // The braces make a vector with the single element 5, so one report is expected as
             // well as its amount.
             EXPECT_EQ(reported, std::vector<int>{5});
         }},
        {"without a resolver the whole stack moves and is reported whole",
         [](InventoryDragTest& t) {
             std::vector<int> reported;
             t.chestGrid->Bind(t.chest, 0, 0, true, true, [&reported](const ItemStack& s) { reported.push_back(s.Amount()); });
             t.Drag(ChestCell(0), PlayerCell(8));
             EXPECT_EQ(Amount(*t.player, 8), 12);
             EXPECT_EQ(reported, std::vector<int>{12});
         }},
        {"the ghost follows a real drag with the amount from 2 up, and a single item shows none",
         [](InventoryDragTest& t) {
             t.Carry(PlayerCell(0), PlayerCell(6));
             EXPECT_FLOAT_EQ(t.GhostAlpha(), 0.94f);
             EXPECT_EQ(t.Ghost()->amountText->Text(), "3");
             t.Up(PlayerCell(6));
             EXPECT_FLOAT_EQ(t.GhostAlpha(), 0.0f);
             // The seed is a single item, so the ghost's amount text is empty. This carry also
             // puts the seed in slot 7, where the tap below needs it.
             t.Carry(PlayerCell(1), PlayerCell(7));
             EXPECT_EQ(t.Ghost()->amountText->Text(), "");
             t.Up(PlayerCell(7));
             t.Tap(PlayerCell(7));
             EXPECT_FLOAT_EQ(t.GhostAlpha(), 0.0f); // a tap selection has no ghost
         }},
        {"only a real drag blocks saving; both give the reason",
         [](InventoryDragTest& t) {
             t.Tap(PlayerCell(0));
             // A tap selection gives a reason although it does not block saving, so callers must
             // ask IsSaveBlocked() and not judge by the text.
             EXPECT_FALSE(t.drag.IsSaveBlocked());
             EXPECT_EQ(t.drag.SaveBlockReason(), "Inventory item is being dragged.");
             t.Tap(PlayerCell(0));
             EXPECT_EQ(t.drag.SaveBlockReason(), "");
             t.Carry(PlayerCell(0), PlayerCell(6));
             EXPECT_TRUE(t.drag.IsSaveBlocked());
             t.Up(PlayerCell(6));
             EXPECT_FALSE(t.drag.IsSaveBlocked());
         }},
        {"rebinding the source grid cancels its drag",
         [](InventoryDragTest& t) {
             t.Carry(PlayerCell(0), PlayerCell(6));
             t.playerGrid->Bind(t.player, 0, 10, true, true);
             EXPECT_FALSE(t.drag.IsDragging());
             EXPECT_FALSE(t.View(*t.playerGrid, 0).IsContentHidden());
             // The pointer is still down after the rebind. Its release must not finish the
             // cancelled move, so slot 6 stays empty.
             t.Up(PlayerCell(6));
             EXPECT_EQ(Amount(*t.player, 6), 0);
         }},
    };
    for (const bool finger : {false, true}) {
        for (const DragCase& c : cases) {
            SCOPED_TRACE(std::string(finger ? "finger: " : "mouse: ") + c.name);
            byFinger = finger;
            // Some cases end with a tap selection still active. Left in place, it would turn the
            // next case's first tap into a drop.
            drag.Clear();
            player->Clear();
            chest->Clear();
            // Binding again removes the drop refusal, callbacks and resolvers that an earlier case
            // may have set.
            playerGrid->Bind(player, 0, 10, true, true);
            chestGrid->Bind(chest, 0, 0, true, true);
            // A failed ASSERT here ends the whole test, while one inside a case only leaves its
            // lambda, and the loop goes on to the next case.
            ASSERT_TRUE(player->TryAddStackToSlot(0, ItemStack(soil.get(), 3)));
            ASSERT_TRUE(player->TryAddStackToSlot(1, ItemStack(seed.get(), 1)));
            ASSERT_TRUE(chest->TryAddStackToSlot(0, ItemStack(soil.get(), 12)));
            c.act(*this);
            Frames(2);
        }
    }
}

TEST_F(InventoryDragTest, BeginAndClearRaiseTheirEventsInOrder) {
    std::vector<std::string> events;
    auto a = drag.DragStarted.Add([&](const ItemStack& s) { events.push_back("started " + std::to_string(s.Amount())); });
    auto b = drag.DragFinished.Add([&] { events.push_back("finished"); });
    auto c = drag.SelectionChanged.Add([&] { events.push_back("selection"); });
    EXPECT_EQ(drag.SourceSlotIndex(), -1);
    drag.Begin(nullptr, player, 2, ItemStack(soil.get(), 4), nullptr, true);
    drag.Begin(nullptr, player, 3, ItemStack(soil.get(), 5), nullptr, false);
    drag.Clear();
    // The tap Begin raises just "selection". The second Begin first closes the running one
    // ("finished", "selection") and then opens its own ("started 5", "selection"); Clear adds the
    // last pair. So a tap selection raises no start but does raise a finish. The parentheses keep
    // the macro from splitting the list at its commas.
    EXPECT_EQ(events, (std::vector<std::string>{"selection", "finished", "selection", "started 5", "selection",
                                                 "finished", "selection"}));
    EXPECT_EQ(drag.SourceSlotIndex(), -1);
    EXPECT_EQ(drag.DraggedStack(), ItemStack());
}

// A carry whose inventory went with its scene objects reads as over, and nothing
// touches the freed inventory, grid or cell.
TEST_F(InventoryDragTest, ACarryWhoseInventoryWasDestroyedIsOver) {
    ASSERT_TRUE(chest->TryAddStackToSlot(0, ItemStack(soil.get(), 2)));
    Carry(ChestCell(0), PlayerCell(3));
    ASSERT_TRUE(drag.IsDragging());
    // The fixture's chest pointer is not reset by this, so it must not be used from here on.
    Engine::Destroy(chest->GetGameObject());
    Frame();
    EXPECT_FALSE(drag.IsDragging());
    EXPECT_FALSE(drag.IsSaveBlocked());
    EXPECT_EQ(drag.SourceInventory(), nullptr);
    EXPECT_FALSE(playerGrid->CanDropCurrentDrag());
    // The release lands on a grid that accepts drops, yet slot 3 must stay empty because the
    // source is gone.
    Up(PlayerCell(3));
    EXPECT_EQ(Amount(*player, 3), 0);
    // The service has to be usable again after the lost source, without a Clear() in between.
    drag.Begin(nullptr, player, 0, ItemStack(soil.get(), 1), nullptr, true);
    EXPECT_TRUE(drag.IsTapSelection());
}

} // namespace
