/*
 * Exercises the chest that holds delivered merchant orders: storing, taking, saving and restoring
 * its cargo. The fixture supplies 45 distinct items and counts Changed events, so the tests can
 * check both the contents and how often listeners are told. Stacks go in through Store and leave
 * by slot or all together into a target inventory, with a refused take leaving the chest as it
 * was. The last test builds chests in a scene to check their set-up and the required window.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "ShopWorld.h"

namespace {

using Infrastructure::Services::PlayerSaves::MerchantDeliveryItemSaveData;
using Runtime::Inventory::ItemStack;
using namespace ShopFixtures;

class MerchantDeliveryChestTest : public ::testing::Test {
protected:
    MerchantDeliveryChestTest() {
        // The items are distinct, so their stacks cannot merge and 45 stacks need 45 slots.
        for (int i = 0; i < 45; ++i) items.push_back(MakeItem("item" + std::to_string(i), 10));
        subscription = chest().Changed.Add([this] { ++changes; });
    }
    Runtime::Shop::MerchantDeliveryChest& chest() { return *world.chest; }
    Runtime::Inventory::Inventory& inventory() { return *world.chestInventory; }
    // Returns null for an unknown id, which is how Restore learns that a saved row has to be
    // dropped.
    const Config::Inventory::Item::InventoryItemConfig* Resolve(const std::string& id) const {
        for (const auto& item : items) {
            if (item->Id == id) return item.get();
        }
        return nullptr;
    }

    // Owns the configs that the stacks point to by raw pointer, so it is declared before the world
    // and outlives it.
    std::vector<std::shared_ptr<Config::Inventory::Item::InventoryItemConfig>> items;
    ShopWorld world{MakeCatalog({})};
    int changes = 0;
    // Declared last and so destroyed first, while the counter its callback writes to still exists.
    Engine::Subscription subscription;
};

TEST_F(MerchantDeliveryChestTest, AnOrderThatDoesNotFitGrowsTheChestByWholeSteps) {
    std::vector<ItemStack> held, order;
    for (int i = 0; i < 5; ++i) held.emplace_back(items[i].get(), 10);
    for (int i = 5; i < 45; ++i) order.emplace_back(items[i].get(), 10);
    chest().Store(&held);
    EXPECT_EQ(inventory().SlotsLength(), 18);
    chest().Store(&order);
    // 5 held and 40 ordered stacks need 45 slots. Growing in steps of 18 gives 54, as 36 would be
    // too few.
    EXPECT_EQ(inventory().SlotsLength(), 54);
    EXPECT_EQ(changes, 2);
    EXPECT_THROW(chest().Store(nullptr), Engine::ArgumentNullError);
}

TEST_F(MerchantDeliveryChestTest, TakingOneSlotOrAllMovesWholeStacksOrNothing) {
    std::vector<ItemStack> order = {ItemStack(items[0].get(), 10), ItemStack(items[1].get(), 4), ItemStack(items[2].get(), 7)};
    chest().Store(&order);
    changes = 0;
    Runtime::Inventory::Inventory target;
    target.ConfigureSlots(2);
    ItemStack taken;
    // These are an index below the range, an empty slot and the first index past the 18 slots.
    for (int index : {-1, 3, 18}) {
        EXPECT_FALSE(chest().TryTakeSlotTo(&target, index, taken)) << index;
        EXPECT_TRUE(taken.IsEmpty());
    }
    EXPECT_FALSE(chest().TryTakeSlotTo(nullptr, 0, taken));
    std::vector<ItemStack> all;
    EXPECT_FALSE(chest().TryTakeAllTo(&target, all));  // 3 stacks, room for 2
    EXPECT_TRUE(all.empty());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(chest().TryTakeSlotTo(&target, 1, taken));
    EXPECT_EQ(taken, ItemStack(items[1].get(), 4));
    EXPECT_EQ(changes, 1);
    target.ConfigureSlots(5);
    EXPECT_TRUE(chest().TryTakeAllTo(&target, all));
    // The stacks come out in slot order, and slot 1, emptied above, adds no empty stack to the
    // list.
    EXPECT_EQ(all, (std::vector<ItemStack>{ItemStack(items[0].get(), 10), ItemStack(items[2].get(), 7)}));
    EXPECT_FALSE(chest().HasItems());
    EXPECT_FALSE(chest().TryTakeAllTo(&target, all));  // nothing left
    EXPECT_EQ(inventory().SlotsLength(), 18);
}

TEST_F(MerchantDeliveryChestTest, SavesTotalsPerItemAndRestoresDroppingUnknownIds) {
    std::vector<ItemStack> order = {ItemStack(items[0].get(), 10), ItemStack(items[1].get(), 3)};
    chest().Store(&order);
    // A second stack of item0 in another slot shows that Capture adds up per item: 10 + 2 = 12.
    inventory().RestoreSlot(5, items[0].get(), 2);
    const auto saved = chest().Capture();
    EXPECT_EQ(saved, (std::vector<MerchantDeliveryItemSaveData>{{"item0", 12}, {"item1", 3}}));

    const auto resolver = [this](const std::string& id) { return Resolve(id); };
    changes = 0;
    // The unknown id and the row without an id are dropped. The amount 0 is raised to 1, and 42 is
    // kept in full although it exceeds one stack of 10.
    std::vector<MerchantDeliveryItemSaveData> withUnknown = {{"gone", 4}, {"item1", 0}, {std::nullopt, 2}, {"item0", 42}};
    chest().Restore(&withUnknown, resolver);
    // Restoring an empty list below raises one event, so putting cargo back adds a second.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(chest().Capture(), (std::vector<MerchantDeliveryItemSaveData>{{"item1", 1}, {"item0", 42}}));

    changes = 0;
    std::vector<MerchantDeliveryItemSaveData> none;
    chest().Restore(&none, resolver);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(chest().HasItems());
    EXPECT_THROW(chest().Restore(nullptr, resolver), Engine::ArgumentNullError);
    EXPECT_THROW(chest().Restore(&none, {}), Engine::ArgumentNullError);
}

TEST(MerchantDeliveryChestSetUp, RaisesASmallCapacityAndNeedsAnInventory) {
    Engine::Host host;
    Runtime::Shop::MerchantDeliveryChest* bare = nullptr;
    Runtime::Inventory::Inventory* small = nullptr;
    Runtime::UI::Windows::DeliveryChestWindow* window = nullptr;
    host.Scenes().Register("T", [&](Engine::Scene& scene) {
        auto& chestObject = scene.CreateGameObject("Chest");
        small = &chestObject.AddComponent<Runtime::Inventory::Inventory>();
        // Neither the 4 slots nor the InitialCapacity of 10 is kept: the chest ends up with 18.
        small->ConfigureSlots(4);
        chestObject.AddComponent<Runtime::Shop::MerchantDeliveryChest>().InitialCapacity = 10;
        auto& empty = scene.CreateGameObject("Bare");
        // This object has no Inventory and stays inactive during loading, so the test itself calls
        // EnsureInventory and sees it throw.
        empty.SetActive(false);
        bare = &empty.AddComponent<Runtime::Shop::MerchantDeliveryChest>();
        window = &empty.AddComponent<Runtime::UI::Windows::DeliveryChestWindow>();
    });
    host.Scenes().LoadScene("T");
    EXPECT_EQ(small->SlotsLength(), 18);
    EXPECT_THROW(bare->EnsureInventory(), Engine::InvalidOperationError);

    // Injection refuses a missing window, naming it.
    try {
        bare->Construct(nullptr);
        ADD_FAILURE() << "accepted a missing window";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "window");
    }
    EXPECT_NO_THROW(bare->Construct(window));
}

} // namespace
