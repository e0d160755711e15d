/*
 * Pins down how the inventory adds, moves, removes, transfers and restores item stacks, and which
 * events it raises in which order. Most tests restore slots to a known state, run one operation
 * and compare the result as short text lines, with Contents describing the slots and EventLog the
 * events. An EventLog hears just what happens after it is built, so setup normally comes before
 * it. Nearly all amounts follow from a stack limit of 10 for seeds and soil, while shovels do not
 * stack and serve to block slots.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Runtime/Inventory/Inventory.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemType;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::InventorySlot;
using Runtime::Inventory::ItemStack;

// The id matters beyond identity: the expected event and content lines print it.
InventoryItemConfig MakeItem(const char* id, ItemType type, bool stackable, int maxStack) {
    InventoryItemConfig item;
    item.SetName(std::string("Items/") + id);
    item.Id = id;
    item.ItemType = type;
    item.Stackable = stackable;
    item.MaxStack = maxStack;
    return item;
}

// Records every event of an inventory as one line each, in order.
struct EventLog {
    // The handlers capture this, so a log must stay where it was built and not be copied or moved.
    // All of them append to the same list, which is what makes the order between different events
    // testable.
    explicit EventLog(Inventory& inventory) {
        Subscriptions.push_back(inventory.OnSlotChanged.Add([this](int i, const InventorySlot& s) { Lines.push_back(Describe("slot", i, s)); }));
        Subscriptions.push_back(inventory.OnSelectedSlotChanged.Add(
            [this](int i, const InventorySlot& s) { Lines.push_back(Describe("selected", i, s)); }));
        Subscriptions.push_back(inventory.ItemAdded.Add([this](const InventoryItemConfig* item, int amount) {
            Lines.push_back("added " + item->Id + " " + std::to_string(amount));
        }));
        Subscriptions.push_back(inventory.StackAdded.Add([this](const ItemStack& stack) {
            Lines.push_back("stack " + stack.Item()->Id + " " + std::to_string(stack.Amount()) + " q" +
                            std::to_string(static_cast<int>(stack.Quality())));
        }));
    }
    // Gives lines such as "slot 0 pea_seedx10". The empty check comes first because an empty slot
    // has no item whose id could be read. Being static, it also serves the transfer test, which
    // passes its own labels.
    static std::string Describe(const char* what, int index, const InventorySlot& slot) {
        std::string line = std::string(what) + " " + std::to_string(index);
        if (slot.IsEmpty()) return line + " empty";
        return line + " " + slot.Stack().Item()->Id + "x" + std::to_string(slot.Stack().Amount());
    }
    std::vector<std::string> Lines;
    std::vector<Engine::Subscription> Subscriptions;
};

class InventoryTest : public ::testing::Test {
protected:
    // Inventories refer to these items by address, so tests pass the same members throughout
    // instead of making equal copies.
    InventoryItemConfig seed = MakeItem("pea_seed", ItemType::Seed, true, 10);
    InventoryItemConfig soil = MakeItem("fertile_soil", ItemType::Resource, true, 10);
    InventoryItemConfig shovel = MakeItem("garden_shovel", ItemType::Tool, false, 1);

    // Slot contents as "idxN" per non-empty slot, for compact comparisons.
    static std::vector<std::string> Contents(const Inventory& inventory) {
        std::vector<std::string> result;
        for (int i = 0; i < inventory.SlotsLength(); ++i) {
            InventorySlot slot;
            // Empty slots drop out here. The others become lines such as "0:pea_seedx4q0", where
            // the number after q is the numeric value of the quality.
            if (!inventory.TryGetSlot(i, slot)) continue;
            result.push_back(std::to_string(i) + ":" + slot.Stack().Item()->Id + "x" +
                             std::to_string(slot.Stack().Amount()) + "q" +
                             std::to_string(static_cast<int>(slot.Stack().Quality())));
        }
        return result;
    }
    // Fills every slot but the given ones with shovels.
    void FillExcept(Inventory& inventory, std::vector<int> freeSlots) {
        for (int i = 0; i < inventory.SlotsLength(); ++i) {
            // Shovels do not stack, so a slot filled this way can take no further item. That
            // leaves exactly the given slots as room for a later add.
            if (std::find(freeSlots.begin(), freeSlots.end(), i) == freeSlots.end()) inventory.RestoreSlot(i, &shovel, 1);
        }
    }
};

TEST_F(InventoryTest, StartsWithThirtyFiveSlotsAndAnEightSlotHotbar) {
    Inventory inventory;
    EXPECT_EQ(inventory.SlotsLength(), 35);
    EXPECT_EQ(inventory.SelectableSlotsLength(), 8);
    // Hotbar and backpack share one slot range: 35 in total minus 8 selectable leaves 27 for the
    // backpack.
    EXPECT_EQ(Inventory::DefaultBackpackSlotsCount, inventory.SlotsLength() - inventory.SelectableSlotsLength());
    EXPECT_FALSE(inventory.HasAnyItems());
}

TEST_F(InventoryTest, AddTopsUpMatchingStackThenFillsFirstEmptySlotWithEventsInOrder) {
    Inventory inventory;
    // Slot 0 has room for 2 of the 5 and slot 1 holds another item, so the other 3 go to slot 2.
    // Each touched slot raises its own event, then the added and stack events follow once with the
    // full 5.
    inventory.RestoreSlot(0, &seed, 8);
    inventory.RestoreSlot(1, &soil, 3);
    EventLog log(inventory);

    ASSERT_TRUE(inventory.TryAdd(&seed, 5));

    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx10q0", "1:fertile_soilx3q0", "2:pea_seedx3q0"}));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 0 pea_seedx10", "slot 2 pea_seedx3", "added pea_seed 5",
                                                   "stack pea_seed 5 q0"}))
        << "an add into the selected slot 0 raises no selection event";
}

TEST_F(InventoryTest, QualityKeepsStacksApartOnAddAndMove) {
    Inventory inventory;
    inventory.RestoreSlot(0, &seed, 4, ItemQuality::Common);

    // Slot 0 has room for 6 more seeds, but they are Common, so the Rare ones open a new stack in
    // slot 1.
    ASSERT_TRUE(inventory.TryAdd(&seed, 2, ItemQuality::Rare));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx4q0", "1:pea_seedx2q1"}));

    ASSERT_TRUE(inventory.TryMoveSlotTo(1, 0));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx2q1", "1:pea_seedx4q0"})) << "swapped";

    // After the swap the Rare stack sits in slot 0 and grows from 2 to 3; the Common stack is
    // passed over although it has room.
    ASSERT_TRUE(inventory.TryAdd(&seed, 1, ItemQuality::Rare));
    EXPECT_EQ(inventory.CountItem(&seed), 7) << "count ignores quality";
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx3q1", "1:pea_seedx4q0"}));
}

TEST_F(InventoryTest, AddsAreAllOrNothingWhenNearlyFull) {
    Inventory inventory;
    // Two free slots of 10 give room for 20. An add of 25 must therefore change nothing, not even
    // place the part that fits, while 20 fills both slots exactly.
    FillExcept(inventory, {3, 20});
    const auto before = Contents(inventory);
    EventLog log(inventory);

    EXPECT_FALSE(inventory.CanAdd(&seed, 25));
    EXPECT_FALSE(inventory.TryAdd(&seed, 25));
    EXPECT_EQ(Contents(inventory), before);
    EXPECT_TRUE(log.Lines.empty());

    EXPECT_TRUE(inventory.TryAdd(&seed, 20));
    InventorySlot slot;
    ASSERT_TRUE(inventory.TryGetSlot(3, slot));
    EXPECT_EQ(slot.Stack().Amount(), 10);
    ASSERT_TRUE(inventory.TryGetSlot(20, slot));
    EXPECT_EQ(slot.Stack().Amount(), 10);
    EXPECT_FALSE(inventory.TryAdd(&seed, 1));
}

TEST_F(InventoryTest, NonStackableItemsTakeOneSlotEach) {
    Inventory inventory;
    inventory.RestoreSlot(0, &shovel, 1);
    // The shovel already in slot 0 cannot be topped up, so three more take slots 1, 2 and 3.
    ASSERT_TRUE(inventory.TryAdd(&shovel, 3));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:garden_shovelx1q0", "1:garden_shovelx1q0",
                                                             "2:garden_shovelx1q0", "3:garden_shovelx1q0"}));
}

TEST_F(InventoryTest, RefusesMissingItemsAndAmountsBelowOne) {
    Inventory inventory;
    EXPECT_FALSE(inventory.TryAdd(nullptr, 1));
    EXPECT_FALSE(inventory.TryAdd(&seed, 0));
    EXPECT_FALSE(inventory.CanAdd(&seed, -2));
    // A default-built stack counts as empty and is refused like a missing item.
    EXPECT_FALSE(inventory.TryAddStack(ItemStack()));
    EXPECT_FALSE(inventory.HasAnyItems());
}

TEST_F(InventoryTest, SeveralStacksFitTogetherOrNotAtAll) {
    Inventory inventory;
    FillExcept(inventory, {7});
    EventLog log(inventory);

    // An empty list is refused, although it would trivially fit.
    EXPECT_FALSE(inventory.CanAddStacks({}));
    // Either stack alone would fit slot 7. Checking them one by one against the untouched
    // inventory would wrongly accept both, so the check has to account for the slot the first one
    // takes.
    const std::vector<ItemStack> both{ItemStack(&seed, 2), ItemStack(&soil, 2)};
    EXPECT_FALSE(inventory.TryAddStacks(both)) << "each needs the last empty slot";
    EXPECT_TRUE(log.Lines.empty());

    // The empty stack in the middle is skipped and does not spoil the call. 4 + 6 fills the one
    // free slot exactly, and the added events stay separate for each stack.
    const std::vector<ItemStack> sameItem{ItemStack(&seed, 4), ItemStack(), ItemStack(&seed, 6)};
    EXPECT_TRUE(inventory.CanAddStacks(sameItem)) << "the second tops up the first in the simulation";
    EXPECT_TRUE(inventory.TryAddStacks(sameItem));
    EXPECT_EQ(inventory.CountItem(&seed), 10);
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), std::string("added pea_seed 4")), 1);
    EXPECT_EQ(std::count(log.Lines.begin(), log.Lines.end(), std::string("added pea_seed 6")), 1);
}

TEST_F(InventoryTest, AddToOneSlot) {
    Inventory inventory;
    inventory.RestoreSlot(2, &seed, 7);
    struct Case {
        int Slot;
        ItemStack Stack;
        bool Accepted;
    };
    // Slot 2 holds 7 of 10, so 3 more fit and 4 do not; there is no partial add. Another item or
    // another quality is refused even with room left. Index 35 is the first one past the end. The
    // check changes nothing, so the rows do not influence each other.
    const std::vector<Case> cases{
        {2, ItemStack(&seed, 3), true},   {2, ItemStack(&seed, 4), false}, {2, ItemStack(&soil, 1), false},
        {2, ItemStack(&seed, 1, ItemQuality::Rare), false},                {0, ItemStack(&seed, 10), true},
        {0, ItemStack(&seed, 11), false}, {35, ItemStack(&seed, 1), false}, {-1, ItemStack(&seed, 1), false},
        {0, ItemStack(), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(inventory.CanAddStackToSlot(c.Slot, c.Stack), c.Accepted) << "slot " << c.Slot;
    }

    EventLog log(inventory);
    // Naming the slot does not cut the events short: the added and stack events follow the slot
    // event as in a normal add.
    ASSERT_TRUE(inventory.TryAddStackToSlot(2, ItemStack(&seed, 3)));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 2 pea_seedx10", "added pea_seed 3", "stack pea_seed 3 q0"}));
}

TEST_F(InventoryTest, MovingOntoStacks) {
    Inventory inventory;
    inventory.RestoreSlot(0, &seed, 6);
    inventory.RestoreSlot(1, &seed, 7);
    // The target has room for 3, so 3 of the 6 move and 3 stay behind in slot 0.
    ASSERT_TRUE(inventory.TryMoveSlotTo(0, 1));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx3q0", "1:pea_seedx10q0"})) << "filled up";

    ASSERT_TRUE(inventory.TryMoveSlotTo(0, 1));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx10q0", "1:pea_seedx3q0"}))
        << "onto a full stack the slots swap";

    // Slot 0 is full again at 10, so this swaps the stacks back and leaves 3 in slot 0 for the
    // move to the empty slot 5.
    ASSERT_TRUE(inventory.TryMoveSlotTo(1, 0));
    ASSERT_TRUE(inventory.TryMoveSlotTo(0, 5));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"1:pea_seedx10q0", "5:pea_seedx3q0"}));

    EXPECT_FALSE(inventory.TryMoveSlotTo(2, 3)) << "empty source";
    EXPECT_FALSE(inventory.TryMoveSlotTo(1, 1));
    EXPECT_FALSE(inventory.TryMoveSlotTo(1, 35));
}

TEST_F(InventoryTest, MoveRaisesSourceThenTargetEventsWithSelection) {
    Inventory inventory;
    inventory.RestoreSlot(4, &soil, 2);
    // Selected before the log exists, so its selection event is not recorded. The one expected
    // below comes from the move changing the selected slot, and it follows both slot events.
    inventory.SelectSlot(1);
    EventLog log(inventory);
    ASSERT_TRUE(inventory.TryMoveSlotTo(4, 1));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 4 empty", "slot 1 fertile_soilx2", "selected 1 fertile_soilx2"}));
}

TEST_F(InventoryTest, HotbarSelection) {
    Inventory inventory;
    inventory.RestoreSlot(3, &seed, 2);
    EventLog log(inventory);

    inventory.SelectSlot(8);
    inventory.SelectSlot(-1);
    EXPECT_TRUE(log.Lines.empty()) << "only the 8 hotbar slots can be selected";
    EXPECT_EQ(inventory.SelectedSlotIndex(), 0);

    // Selecting the slot that is already selected still raises the event, hence two equal lines.
    inventory.SelectSlot(3);
    inventory.SelectSlot(3);
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"selected 3 pea_seedx2", "selected 3 pea_seedx2"}));

    InventorySlot slot;
    ASSERT_TRUE(inventory.TryGetSelectedSlot(slot));
    log.Lines.clear();
    // Removing from the selected slot raises a selection event after the slot event, whereas the
    // add that follows raises the slot, added and stack events without one.
    ASSERT_TRUE(inventory.TryRemoveFromSelectedSlot(1));
    ASSERT_TRUE(inventory.TryAdd(&seed, 1));
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 3 pea_seedx1", "selected 3 pea_seedx1", "slot 3 pea_seedx2",
                                                   "added pea_seed 1", "stack pea_seed 1 q0"}));
}

TEST_F(InventoryTest, ResizingKeepsContentsAndClampsTheSelection) {
    Inventory inventory;
    inventory.RestoreSlot(1, &seed, 2);
    inventory.RestoreSlot(30, &soil, 2);
    inventory.SelectSlot(7);

    // Shrinking to 2 slots drops the soil in slot 30, cuts the hotbar to 2 and pulls the selection
    // from 7 back to the last valid index, 1.
    inventory.ConfigureSlots(2);
    EXPECT_EQ(inventory.SlotsLength(), 2);
    EXPECT_EQ(inventory.SelectableSlotsLength(), 2);
    EXPECT_EQ(inventory.SelectedSlotIndex(), 1);
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"1:pea_seedx2q0"}));

    // Zero is raised to one slot, so index 0 stays valid for the selection.
    inventory.ConfigureSlots(0, 0);
    EXPECT_EQ(inventory.SlotsLength(), 1);
    EXPECT_EQ(inventory.SelectedSlotIndex(), 0);

    inventory.ConfigureSlots(53, 8);
    EXPECT_EQ(inventory.SlotsLength(), 53);
    EXPECT_EQ(inventory.SelectableSlotsLength(), 8);
}

TEST_F(InventoryTest, RemovingByItemAndQuality) {
    struct Case {
        const char* Name;
        bool LowestQualityFirst;
        std::vector<std::string> Left;
    };
    // Removing 3 of 2 Epic and 2 Common shows the difference. Slot order empties slot 0 and takes
    // one Common from slot 5; lowest quality first empties slot 5 and takes one Epic from slot 0.
    const std::vector<Case> cases{
        {"slot order", false, {"5:pea_seedx1q0"}},
        {"lowest quality first", true, {"0:pea_seedx1q2"}},
    };
    for (const auto& c : cases) {
        Inventory inventory;
        inventory.RestoreSlot(0, &seed, 2, ItemQuality::Epic);
        inventory.RestoreSlot(5, &seed, 2, ItemQuality::Common);
        const bool removed = c.LowestQualityFirst ? inventory.TryRemoveItemLowestQualityFirst(&seed, 3)
                                                  : inventory.TryRemoveItem(&seed, 3);
        EXPECT_TRUE(removed) << c.Name;
        EXPECT_EQ(Contents(inventory), c.Left) << c.Name;
    }

    Inventory inventory;
    inventory.RestoreSlot(0, &seed, 2, ItemQuality::Epic);
    inventory.RestoreSlot(5, &seed, 2, ItemQuality::Common);
    // There are 4 seeds in all, but a removal naming a quality counts just that quality, so 3 Epic
    // is refused. The contents check below also proves that the refused calls took nothing: slot 5
    // still has its 2.
    EXPECT_FALSE(inventory.TryRemoveItem(&seed, 5));
    EXPECT_FALSE(inventory.TryRemoveItem(&seed, ItemQuality::Epic, 3));
    EXPECT_FALSE(inventory.TryRemoveItem(&seed, ItemQuality::Rare, 1));
    EXPECT_TRUE(inventory.TryRemoveItem(&seed, ItemQuality::Epic, 2));
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"5:pea_seedx2q0"}));
    // Asking for 0 of an item that is present is answered with false, not treated as trivially
    // true.
    EXPECT_FALSE(inventory.HasItem(&seed, 0));
    EXPECT_FALSE(inventory.HasItem(nullptr, 1));
}

TEST_F(InventoryTest, LowestQualityFirstRemovesWhatItCounted) {
    Inventory inventory;
    // The value 5 lies outside Common, Rare and Epic. Counting ignores quality and finds 3 seeds,
    // so the removal must reach this stack too; going through the named qualities alone would take
    // 1 and still report success.
    inventory.RestoreSlot(0, &seed, 2, static_cast<ItemQuality>(5));
    inventory.RestoreSlot(1, &seed, 1, ItemQuality::Rare);
    ASSERT_TRUE(inventory.TryRemoveItemLowestQualityFirst(&seed, 3));
    EXPECT_EQ(inventory.CountItem(&seed), 0);
}

TEST_F(InventoryTest, RemoveFromSlotNeedsTheFullAmountWhileTakeGivesWhatIsThere) {
    Inventory inventory;
    inventory.RestoreSlot(4, &soil, 4);
    EXPECT_FALSE(inventory.TryRemoveFromSlot(4, 5));
    EXPECT_FALSE(inventory.TryRemoveFromSlot(4, 0));
    EXPECT_EQ(inventory.CountItem(&soil), 4);

    // Starts filled so the test can see that a refused take empties the output instead of leaving
    // the old stack in it.
    ItemStack taken(&seed, 1);
    EXPECT_FALSE(inventory.TryTakeFromSlot(4, 0, taken));
    EXPECT_TRUE(taken.IsEmpty());
    // Asks for 5 where 4 are left: the call succeeds and hands over the 4, while TryRemoveFromSlot
    // refused the same amount above.
    ASSERT_TRUE(inventory.TryTakeFromSlot(4, 5, taken));
    EXPECT_EQ(taken.Item(), &soil);
    EXPECT_EQ(taken.Amount(), 4);
    EXPECT_FALSE(inventory.HasAnyItems());
}

TEST_F(InventoryTest, TransfersAndSplitsBetweenTwoInventories) {
    Inventory backpack;
    Inventory chest;
    chest.ConfigureSlots(4);
    backpack.RestoreSlot(2, &seed, 7, ItemQuality::Rare);
    backpack.RestoreSlot(3, &soil, 5);
    chest.RestoreSlot(0, &seed, 5, ItemQuality::Rare);

    // Of the 7 Rare seeds, 5 top up chest slot 0 to 10 and the other 2 open slot 1.
    ASSERT_TRUE(backpack.TryTransferSlotTo(&chest, 2));
    EXPECT_EQ(Contents(chest), (std::vector<std::string>{"0:pea_seedx10q1", "1:pea_seedx2q1"}));
    EXPECT_EQ(Contents(backpack), (std::vector<std::string>{"3:fertile_soilx5q0"}));

    // The arguments are target inventory, source slot, target slot and amount: 2 of the 5 soil go
    // to chest slot 3 and 3 stay.
    ASSERT_TRUE(backpack.TryTransferSlotTo(&chest, 3, 3, 2));
    EXPECT_EQ(Contents(backpack), (std::vector<std::string>{"3:fertile_soilx3q0"})) << "split leaves the rest";
    EXPECT_EQ(Contents(chest).back(), "3:fertile_soilx2q0");

    // A transfer to a slot with another item is refused; it does not swap the way a move within
    // one inventory does.
    EXPECT_FALSE(backpack.TryTransferSlotTo(&chest, 3, 1, 1)) << "the target slot holds seeds";
    EXPECT_FALSE(backpack.TryTransferSlotTo(&chest, 3, 3, 0));
    EXPECT_FALSE(backpack.TryTransferSlotTo(nullptr, 3));
    EXPECT_EQ(Contents(backpack), (std::vector<std::string>{"3:fertile_soilx3q0"}));

    // The seeds come back as 10 + 2 = 12, and the 2 soil rejoin the 3 left in the backpack, making
    // 5.
    ASSERT_TRUE(chest.TryTransferAllTo(&backpack));
    EXPECT_FALSE(chest.HasAnyItems());
    EXPECT_EQ(backpack.CountItem(&seed), 12);
    EXPECT_EQ(backpack.CountItem(&soil), 5);
}

TEST_F(InventoryTest, TransferRefusedByAFullTargetChangesNothing) {
    Inventory backpack;
    Inventory chest;
    chest.ConfigureSlots(1);
    // The shovel takes the chest's single slot, so the seeds have nowhere to go. The source must
    // then keep its units and raise no event.
    chest.RestoreSlot(0, &shovel, 1);
    backpack.RestoreSlot(6, &seed, 3);
    EventLog log(backpack);
    EXPECT_FALSE(backpack.TryTransferSlotTo(&chest, 6));
    EXPECT_TRUE(log.Lines.empty());
    EXPECT_EQ(Contents(backpack), (std::vector<std::string>{"6:pea_seedx3q0"}));
}

// Handlers of the source's slot event may fill the target or refill the emptied slot while
// every other slot is full. They run once the target holds the units, so none are lost.
TEST_F(InventoryTest, TransferRaisesTheSourceEventsOnceTheTargetHoldsTheUnits) {
    struct Case {
        const char* Name;
        bool Split;
        bool RefillSource;
    };
    // Covers both transfer routes, whole slot and named target slot, each with and without the
    // handler refilling the source.
    const Case cases[] = {
        {"whole slot, handler fills the target", false, false},
        {"split, handler fills the target", true, false},
        {"whole slot, handler fills the target and refills the full source", false, true},
        {"split, handler fills the target and refills the full source", true, true},
    };
    for (const Case& c : cases) {
        Inventory backpack;
        Inventory chest;
        chest.ConfigureSlots(2);
        // With all other backpack slots blocked, units removed from slot 4 could not be put back
        // once the handler refills it. They survive only if the target already holds them when the
        // handler runs.
        FillExcept(backpack, {4});
        backpack.RestoreSlot(4, &seed, 6, ItemQuality::Epic);
        std::vector<std::vector<std::string>> chestSeenByHandler;
        const auto subscription = backpack.OnSlotChanged.Add([&](int index, const InventorySlot&) {
            // The snapshot is taken before the handler touches the chest, so the first entry shows
            // what the transfer itself had done by then.
            chestSeenByHandler.push_back(Contents(chest));
            // Restoring the source slot below raises this same event again while the first call is
            // still running; without the return the handler would keep calling itself.
            if (chestSeenByHandler.size() > 1) return; // the refill's own event
            // The seeds occupy one of the two chest slots, so the first shovel takes the other and
            // the second is refused. Had the event come before the seeds arrived, the shovels
            // would have filled both slots.
            chest.TryAdd(&shovel, 1);
            chest.TryAdd(&shovel, 1);
            if (c.RefillSource) backpack.RestoreSlot(index, &soil, 1);
        });

        // The split asks for all 6 units, so both routes empty the source slot and the same
        // expectations hold.
        const bool moved = c.Split ? backpack.TryTransferSlotTo(&chest, 4, 0, 6) : backpack.TryTransferSlotTo(&chest, 4);

        EXPECT_TRUE(moved) << c.Name;
        ASSERT_FALSE(chestSeenByHandler.empty()) << c.Name;
        EXPECT_EQ(chestSeenByHandler[0], (std::vector<std::string>{"0:pea_seedx6q2"})) << c.Name;
        // Adds up both sides, so a lost unit and a doubled one would each show.
        EXPECT_EQ(backpack.CountItem(&seed) + chest.CountItem(&seed), 6) << c.Name;
    }
}

TEST_F(InventoryTest, TransferEventsComeFromTheTargetThenTheSource) {
    Inventory backpack;
    Inventory chest;
    chest.ConfigureSlots(2);
    backpack.RestoreSlot(4, &seed, 6);
    std::vector<std::string> lines;
    // Handlers on both inventories write to one list, the only way to see the order between them:
    // target first, then source.
    const auto chestSubscription = chest.OnSlotChanged.Add([&](int i, const InventorySlot& s) { lines.push_back(EventLog::Describe("chest", i, s)); });
    const auto backpackSubscription = backpack.OnSlotChanged.Add([&](int i, const InventorySlot& s) { lines.push_back(EventLog::Describe("backpack", i, s)); });
    ASSERT_TRUE(backpack.TryTransferSlotTo(&chest, 4, 1, 2));
    EXPECT_EQ(lines, (std::vector<std::string>{"chest 1 pea_seedx2", "backpack 4 pea_seedx4"}));
}

TEST_F(InventoryTest, RestoreAndClear) {
    Inventory inventory;
    EventLog log(inventory);
    // Restoring goes around the add rules: 25 stays 25 despite the limit of 10. The soil loses its
    // Epic quality because of its type. An amount of 0 empties the slot and still raises an event,
    // while index 40 is out of range and is ignored without one.
    inventory.RestoreSlot(0, &seed, 25, ItemQuality::Rare);
    inventory.RestoreSlot(1, &soil, 3, ItemQuality::Epic);
    inventory.RestoreSlot(2, &soil, 0);
    inventory.RestoreSlot(40, &soil, 1);
    EXPECT_EQ(Contents(inventory), (std::vector<std::string>{"0:pea_seedx25q1", "1:fertile_soilx3q0"}))
        << "not capped at the stack size; only plants and seeds keep a quality";
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 0 pea_seedx25", "selected 0 pea_seedx25",
                                                   "slot 1 fertile_soilx3", "slot 2 empty"}));

    inventory.SelectSlot(1);
    log.Lines.clear();
    // Raises no event here, since the lines expected below all come from Clear. That call reports
    // each of the 3 slots, even slot 2 which was already empty, and then the selected slot once.
    inventory.ConfigureSlots(3);
    inventory.Clear();
    EXPECT_EQ(log.Lines, (std::vector<std::string>{"slot 0 empty", "slot 1 empty", "slot 2 empty", "selected 1 empty"}));
    EXPECT_FALSE(inventory.ContainsAnyItem());
}

} // namespace
