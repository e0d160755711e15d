/*
 * Checks the rules a stack keeps by itself: which item types hold a quality, how its amount is
 * clamped, and when two stacks may merge. Each test keeps its configs in local variables and
 * passes their addresses, so the configs outlive the stacks that point to them. The last test puts
 * a stack into a slot and reads it back.
 */
#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/Inventory/ItemStack.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemType;
using Runtime::Inventory::InventorySlot;
using Runtime::Inventory::ItemStack;

// Id keeps its default value. MaxStack is not a cap that ItemStack applies itself: a test below
// takes an amount up to the int maximum with MaxStack at 10.
InventoryItemConfig MakeItem(ItemType type) {
    InventoryItemConfig item;
    item.ItemType = type;
    item.Stackable = true;
    item.MaxStack = 10;
    return item;
}

TEST(ItemStack, QualityIsKeptOnlyForPlantsAndSeeds) {
    const auto seed = MakeItem(ItemType::Seed);
    const auto plant = MakeItem(ItemType::Plant);
    const auto soil = MakeItem(ItemType::Resource);
    const auto corpse = MakeItem(ItemType::Corpse);

    EXPECT_EQ(ItemStack(&seed, 1, ItemQuality::Epic).Quality(), ItemQuality::Epic);
    EXPECT_EQ(ItemStack(&plant, 1, ItemQuality::Rare).Quality(), ItemQuality::Rare);
    EXPECT_EQ(ItemStack(&soil, 5, ItemQuality::Epic).Quality(), ItemQuality::Common);
    EXPECT_EQ(ItemStack(&corpse, 1, ItemQuality::Rare).Quality(), ItemQuality::Common);

    // Without a config the stack is empty even though the amount passed in is 3.
    const ItemStack none(nullptr, 3, ItemQuality::Rare);
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.Quality(), ItemQuality::Common);
}

TEST(ItemStack, AmountNeverDropsBelowZeroAndConstructionRaisesItToOne) {
    const auto seed = MakeItem(ItemType::Seed);
    EXPECT_EQ(ItemStack(&seed, 0, ItemQuality::Epic).Amount(), 1);
    EXPECT_EQ(ItemStack(&seed, -4).Amount(), 1);

    ItemStack stack(&seed, 4);
    // 4 - 10 would be -6; the amount stops at 0.
    stack.AddAmount(-10);
    EXPECT_EQ(stack.Amount(), 0);
    EXPECT_TRUE(stack.IsEmpty());

    stack.SetAmount(-1);
    EXPECT_EQ(stack.Amount(), 0);

    stack.SetAmount(5);
    stack.AddAmount(std::numeric_limits<int>::max());
    EXPECT_EQ(stack.Amount(), std::numeric_limits<int>::max()) << "a huge add saturates instead of wrapping";
}

TEST(ItemStack, StacksOnlyWithTheSameAssetAtTheSameQuality) {
    const auto seed = MakeItem(ItemType::Seed);
    auto twin = MakeItem(ItemType::Seed);
    // Stacks compare the address of the config, so a copy with the same Id does not merge.
    twin.Id = seed.Id; // equal content, different asset

    EXPECT_TRUE(ItemStack(&seed, 1).CanStackWith(ItemStack(&seed, 9)));
    EXPECT_FALSE(ItemStack(&seed, 1, ItemQuality::Common).CanStackWith(ItemStack(&seed, 1, ItemQuality::Rare)));
    EXPECT_FALSE(ItemStack(&seed, 1).CanStackWith(ItemStack(&twin, 1)));

    ItemStack emptied(&seed, 1);
    // The constructor would raise 0 to 1, so an emptied stack has to be made through SetAmount.
    emptied.SetAmount(0);
    EXPECT_FALSE(emptied.CanStackWith(ItemStack(&seed, 1)));
    EXPECT_FALSE(ItemStack(&seed, 1).CanStackWith(emptied));
}

TEST(InventorySlot, DefaultSlotIsEmpty) {
    const auto seed = MakeItem(ItemType::Seed);
    InventorySlot slot;
    EXPECT_TRUE(slot.IsEmpty());
    slot.SetStack(ItemStack(&seed, 2));
    EXPECT_FALSE(slot.IsEmpty());
    EXPECT_EQ(slot.Stack().Amount(), 2);
}

} // namespace
