/*
 * Checks holds that reserve part of a slot's stack under an integer key, without moving items out
 * of the inventory. TryReserve grants as much as the other keys leave free, and the query methods
 * report what is held or still available. The holds do not follow inventory changes by themselves
 * in these tests: Validate is called after a change, shrinks or drops what no longer fits, and
 * returns whether it altered anything. Pointing the reservations at another inventory ends the old
 * holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlotReservations.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemType;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::InventorySlotReservations;
using Runtime::Inventory::SlotReservationFailure;

InventoryItemConfig MakeItem(const char* id, ItemType type) {
    InventoryItemConfig item;
    item.SetName(std::string("Items/") + id);
    item.Id = id;
    item.ItemType = type;
    item.Stackable = true;
    item.MaxStack = 20;
    return item;
}

class InventorySlotReservationsTest : public ::testing::Test {
protected:
    // Leaves slots 2 to 5 empty, which the refusal cases and the later move to slot 4 depend on.
    void SetUp() override {
        backpack.ConfigureSlots(6, 2);
        ASSERT_TRUE(backpack.TryAddStackToSlot(0, {&corpse, 10}));
        ASSERT_TRUE(backpack.TryAddStackToSlot(1, {&accelerator, 2}));
        reservations.SetInventory(&backpack);
    }

    // The stacks refer to these items by address. Members are destroyed in reverse order, so
    // declaring the items before the backpack keeps them alive for as long as it exists.
    InventoryItemConfig corpse = MakeItem("zombie_corpse", ItemType::Corpse);
    InventoryItemConfig accelerator = MakeItem("bio_catalyst", ItemType::GrowthBooster);
    Inventory backpack;
    InventorySlotReservations reservations;
};

TEST_F(InventorySlotReservationsTest, HoldsTakeWhatTheSlotHasLeftAndNeverMoveItems) {
    struct Case {
        const char* name;
        int slot;
        int amount;
        bool accepted;
        SlotReservationFailure failure;
        int held;
    };
    // Asking for too much is not an error: 5 from a stack of 2 is accepted and holds 2. An empty
    // slot, a bad index and an amount of 0 all report InvalidSlot.
    const std::vector<Case> cases = {
        {"part of a stack", 0, 3, true, SlotReservationFailure::None, 3},
        {"more than the stack has", 1, 5, true, SlotReservationFailure::None, 2},
        {"empty slot", 2, 1, false, SlotReservationFailure::InvalidSlot, 0},
        {"slot out of range", 9, 1, false, SlotReservationFailure::InvalidSlot, 0},
        {"amount below one", 0, 0, false, SlotReservationFailure::InvalidSlot, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A refused request leaves a key's earlier hold in place, so without this the rows
        // expecting 0 would still see the hold of the row before.
        reservations.ReleaseAll();
        // Starts at a value that no row expects, so the call has to write the result itself,
        // including None on success.
        SlotReservationFailure failure = SlotReservationFailure::FullyReserved;
        EXPECT_EQ(reservations.TryReserve(7, c.slot, c.amount, failure), c.accepted);
        EXPECT_EQ(failure, c.failure);
        EXPECT_EQ(reservations.HeldStack(7).Amount(), c.held);
        EXPECT_EQ(backpack.CountItem(&corpse), 10);
        EXPECT_EQ(backpack.CountItem(&accelerator), 2);
    }
}

TEST_F(InventorySlotReservationsTest, OneStackCannotFeedMoreHoldsThanItHasItems) {
    // The arguments are key, slot and amount. Keys 0 and 2 take 4 each from the stack of 10, which
    // leaves 2 for key 4.
    ASSERT_TRUE(reservations.TryReserve(0, 0, 4));
    ASSERT_TRUE(reservations.TryReserve(2, 0, 4));
    // The third hold gets the two that are left, a fourth nothing.
    ASSERT_TRUE(reservations.TryReserve(4, 0, 4));
    EXPECT_EQ(reservations.GetHold(4)->Amount, 2);
    SlotReservationFailure failure = SlotReservationFailure::None;
    EXPECT_FALSE(reservations.TryReserve(6, 0, 1, failure));
    EXPECT_EQ(failure, SlotReservationFailure::FullyReserved);
    EXPECT_EQ(reservations.GetReservedAmount(0), 10);
    // The second argument names a key to leave out: 10 reserved minus the 4 of key 2 is 6.
    EXPECT_EQ(reservations.GetReservedAmount(0, 2), 6);
    EXPECT_EQ(reservations.GetAvailableAmount(0), 0);
    EXPECT_EQ(reservations.CountHolds(0), 3);

    // Re-pointing a key at its own slot counts only the others.
    EXPECT_TRUE(reservations.TryReserve(0, 0, 4));
    // The others hold 4 + 2 = 6 of 10, so key 0 can have its 4 again. Counting its own old hold as
    // well would leave nothing to grant.
    EXPECT_EQ(reservations.GetHold(0)->Amount, 4);
    // A refused move keeps the key's old hold.
    EXPECT_FALSE(reservations.TryReserve(0, 3, 1));
    EXPECT_EQ(reservations.SlotIndexOf(0), 0);
    reservations.Release(2);
    // Releasing key 2 frees its 4; keys 0 and 4 still hold 4 + 2 = 6 of 10.
    EXPECT_EQ(reservations.GetAvailableAmount(0), 4);
    EXPECT_EQ(reservations.SlotIndexOf(2), -1);
}

TEST_F(InventorySlotReservationsTest, ValidateFollowsTheInventory) {
    ASSERT_TRUE(reservations.TryReserve(0, 0, 6));
    ASSERT_TRUE(reservations.TryReserve(1, 0, 4));
    ASSERT_TRUE(reservations.TryReserve(2, 1, 1));
    // 6 + 4 uses slot 0 exactly and 1 of 2 fits slot 1, so nothing changes and the result is
    // false.
    EXPECT_FALSE(reservations.Validate());

    // The slot shrank to 7: the lower key keeps its 6, the later one keeps 1.
    ASSERT_TRUE(backpack.TryRemoveFromSlot(0, 3));
    EXPECT_TRUE(reservations.Validate());
    EXPECT_EQ(reservations.GetHold(0)->Amount, 6);
    EXPECT_EQ(reservations.GetHold(1)->Amount, 1);
    // Down to 5: the later hold is dropped.
    ASSERT_TRUE(backpack.TryRemoveFromSlot(0, 2));
    EXPECT_TRUE(reservations.Validate());
    // Lower keys are served first, but they shrink too: key 0 goes from 6 to the 5 that are left,
    // which leaves 0 for key 1.
    EXPECT_EQ(reservations.GetHold(0)->Amount, 5);
    EXPECT_FALSE(reservations.HasHold(1));

    // The accelerator was moved away and a corpse put in its place: the hold lets go
    // instead of standing for another item.
    ASSERT_TRUE(backpack.TryMoveSlotTo(1, 4));
    // One corpse would be enough to cover the held amount of 1, so it is the different item, not a
    // shortage, that ends the hold.
    ASSERT_TRUE(backpack.TryAddStackToSlot(1, {&corpse, 1}));
    EXPECT_TRUE(reservations.Validate());
    EXPECT_FALSE(reservations.HasHold(2));
    EXPECT_TRUE(reservations.HeldStack(2).IsEmpty());

    // An emptied slot drops its holds.
    backpack.Clear();
    EXPECT_TRUE(reservations.Validate());
    EXPECT_TRUE(reservations.Holds().empty());
}

TEST_F(InventorySlotReservationsTest, HoldsEndWithTheirInventory) {
    ASSERT_TRUE(reservations.TryReserve(0, 0, 1));
    Inventory other;
    // Holds belong to slots of one inventory, so switching drops them at once, without a call to
    // Validate.
    reservations.SetInventory(&other);
    EXPECT_FALSE(reservations.HasHold(0));
    // With no inventory set, requests are refused and the available amount reads as 0.
    reservations.SetInventory(nullptr);
    EXPECT_FALSE(reservations.TryReserve(0, 0, 1));
    EXPECT_EQ(reservations.GetAvailableAmount(0), 0);
}

} // namespace
