/*
 * Checks that a successful add publishes one signal on the bus given to the inventory through
 * Construct, after the inventory's own slot and stack events. The first test lets the event
 * handlers and the bus handler write into one list, so the order across both channels can be
 * compared. Refused adds, restores and an inventory without a bus are covered as the quiet cases.
 * The last test wires the same parts through the DI container instead of by hand.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"
#include "Runtime/Inventory/Inventory.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemType;
using Infrastructure::Services::GameSignals::GameSignalBus;
using Runtime::GameSignals::InventoryItemAddedSignal;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::InventorySlot;
using Runtime::Inventory::ItemStack;

TEST(InventorySignals, OneSignalPerAddWithTheFullAmountAfterTheEvents) {
    InventoryItemConfig seed;
    seed.Id = "pea_seed";
    seed.ItemType = ItemType::Seed;
    seed.Stackable = true;
    seed.MaxStack = 10;

    GameSignalBus bus;
    Inventory inventory;
    inventory.Construct(&bus);
    // Restored before the handlers are attached, so it leaves no line in the order list. With 8 of
    // 10 in slot 0, the add of 5 below puts 2 there and 3 in slot 1: two slot events, but one
    // signal carrying 5.
    inventory.RestoreSlot(0, &seed, 8);

    std::vector<std::string> order;
    const auto slotChangedSubscription = inventory.OnSlotChanged.Add([&](int i, const InventorySlot&) { order.push_back("slot " + std::to_string(i)); });
    const auto stackAddedSubscription = inventory.StackAdded.Add([&](const ItemStack&) { order.push_back("stack"); });
    const auto subscription = bus.Subscribe<InventoryItemAddedSignal>([&](const InventoryItemAddedSignal& s) {
        order.push_back("signal " + std::to_string(s.Amount));
        EXPECT_EQ(s.Inventory, &inventory);
        EXPECT_EQ(s.Item, &seed);
        // 8 restored plus 5 added gives 13, read from inside the handler, so both slots must be
        // written before the signal goes out.
        EXPECT_EQ(s.Inventory->CountItem(&seed), 13) << "listeners see the state after the add";
    });

    ASSERT_TRUE(inventory.TryAdd(&seed, 5));
    EXPECT_EQ(order, (std::vector<std::string>{"slot 0", "slot 1", "stack", "signal 5"}));

    order.clear();
    inventory.RestoreSlot(3, &seed, 2);
    // 35 slots of 10 hold at most 350 seeds, so 400 can never fit and the add is refused as a
    // whole.
    EXPECT_FALSE(inventory.TryAdd(&seed, 400));
    EXPECT_EQ(order, (std::vector<std::string>{"slot 3"})) << "restores and refused adds publish nothing";
}

TEST(InventorySignals, WithoutABusNothingIsPublished) {
    InventoryItemConfig soil;
    // Construct is not called here, so the add has to succeed with no bus to publish on.
    soil.ItemType = ItemType::Resource;
    Inventory inventory;
    EXPECT_TRUE(inventory.TryAdd(&soil, 1));
}

} // namespace

#include "Engine/DI/Container.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace {

using Infrastructure::Services::GameSignals::IGameSignalBus;

TEST(InventoryInjection, TheContainerHandsTheBusToTheInventoryAndTheBalanceToTheQualityService) {
    Engine::DI::Container container;
    container.Bind<IGameSignalBus>().To<GameSignalBus>().AsSingle();
    auto balance = std::make_shared<Config::Inventory::Item::ItemQualityBalanceConfig>();
    balance->SetName("Items/ItemQualityBalance");
    // The quality service refuses a balance that lacks a quality, so one tier per quality is
    // needed for the resolve at the end not to throw.
    for (auto quality : Config::Inventory::Item::AllItemQualities) {
        Config::Inventory::Item::ItemQualityTierConfig tier;
        tier.Quality = quality;
        balance->Tiers->push_back(tier);
    }
    container.Bind<Runtime::Inventory::ItemQualityService>().AsSingle().WithArguments(
        std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig>(balance));

    InventoryItemConfig soil;
    soil.ItemType = ItemType::Resource;
    Inventory inventory;
    // Construct receives its bus from the container. The binding is a single instance, so the bus
    // resolved below is the one the inventory publishes on; with separate instances the counter
    // would stay at 0.
    container.Call(inventory, &Inventory::Construct);
    int signals = 0;
    const auto subscription =
        container.Resolve<IGameSignalBus>().Subscribe<InventoryItemAddedSignal>([&](const auto&) { ++signals; });
    ASSERT_TRUE(inventory.TryAdd(&soil, 2));
    EXPECT_EQ(signals, 1);

    EXPECT_NO_THROW(container.Resolve<Runtime::Inventory::ItemQualityService>());
}

} // namespace
