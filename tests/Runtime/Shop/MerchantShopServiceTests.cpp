/*
 * Drives the merchant's shop through buying, selling, delivery and restoring, on a world with
 * three products: a seed delivered in the morning, a pot handed over at once and a corpse that can
 * only be sold. Most tests open a day first, which restocks the shop, sets the coins and clears
 * the recorded events. They then check the failure code, the balances and the events that
 * world.Take() returns, including their order. Refused transactions must leave no event behind.
 */
#include <gtest/gtest.h>

#include <limits>

#include "Engine/Core/Errors.h"
#include "ShopWorld.h"

namespace {

using Config::Shop::MerchantFulfillmentMode;
using Runtime::Shop::MerchantDeliveryResult;
using Runtime::Shop::MerchantOrderEntry;
using Runtime::Shop::MerchantOrderState;
using Runtime::Shop::MerchantTransactionFailure;
using namespace ShopFixtures;
using F = MerchantTransactionFailure;

class MerchantShopTest : public ::testing::Test {
protected:
    // The items and products come before the world because its catalogue is built from them.
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seedItem = MakeItem("seed", 10);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> potItem = MakeItem("pot", 1);
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> corpseItem = MakeItem("corpse", 20);
    std::shared_ptr<Config::Shop::MerchantProductConfig> seed = MakeProduct(seedItem, 10, 5);
    std::shared_ptr<Config::Shop::MerchantProductConfig> pot = MakeProduct(potItem, 100, 40, 3, MerchantFulfillmentMode::Immediate);
    // Built by a lambda because CanBuy has to be cleared before the catalogue takes the product.
    // Its rule has no quantities, so its stock stays at 0.
    std::shared_ptr<Config::Shop::MerchantProductConfig> corpse = [this] {
        auto product = MakeProduct(corpseItem, 0, 15);
        product->CanBuy = false;
        return product;
    }();
    ShopWorld world{MakeCatalog({MakeRule(seed, 1.0f, {{20, 1.0f}}), MakeRule(pot, 1.0f, {{2, 1.0f}}), MakeRule(corpse, 1.0f, {})})};
    // Refers to the shop owned by world, so it must be declared after it.
    Runtime::Shop::MerchantShopService& shop = *world.shop;

    // Take() comes last to throw away the events of the set-up, so a test sees only its own. A
    // failed assertion here leaves this helper but does not stop the calling test.
    void OpenDay(int day, int coins) {
        world.calendar.day = day;
        ASSERT_TRUE(shop.RestockForDay(day));
        world.wallet.Restore(coins);
        world.Take();
    }
};

TEST_F(MerchantShopTest, PurchaseChecksComeInOrder) {
    OpenDay(2, 1000);
    // Only the address matters: it identifies who holds the restriction.
    int owner = 0;
    struct Case { const char* name; std::function<void()> arrange; const Config::Shop::MerchantProductConfig* product; int amount; F failure; };
    Engine::Lease lease;
    // The cases run in this order and share one world, so what one arranges lasts into the next.
    // The restriction is lifted in the stock case, and the 0 coins set there are still in force
    // for the last one. Asking for 21 exceeds the stock of 20, while exactly 20 passes that check
    // and fails on the coins.
    const Case cases[] = {
        {"amount before a missing product", [] {}, nullptr, 0, F::InvalidAmount},
        {"missing product", [] {}, nullptr, 1, F::ItemUnavailable},
        {"sell only", [] {}, corpse.get(), 1, F::ItemUnavailable},
        {"locked until day 3", [] {}, pot.get(), 1, F::ItemUnavailable},
        {"restricted before the stock", [&] { lease = world.policy.RestrictPurchasesTo(&owner, potItem.get()); }, seed.get(), 21, F::PurchaseRestricted},
        {"stock before the coins", [&] { lease.reset(); world.wallet.Restore(0); }, seed.get(), 21, F::OutOfStock},
        {"coins", [] {}, seed.get(), 20, F::NotEnoughCoins},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        F failure = F::None;
        EXPECT_FALSE(shop.TryBuy(c.product, c.amount, failure));
        EXPECT_EQ(failure, c.failure);
    }
    EXPECT_EQ(shop.GetStock(pot.get()), 0);  // locked: shown as 0 though the ledger may hold some
    // None of the seven refusals may report a change or ask for a checkpoint.
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(MerchantShopTest, ImmediatePurchasesNeedRoomAndMorningOrdersDoNot) {
    OpenDay(3, 1000);
    // Full stacks of another item fill the slots, so a purchase can neither merge nor find an
    // empty slot.
    for (int i = 0; i < world.player.SlotsLength(); ++i) world.player.RestoreSlot(i, corpseItem.get(), 20);
    F failure = F::None;
    EXPECT_FALSE(shop.TryBuy(pot.get(), 1, failure));
    EXPECT_EQ(failure, F::InventoryFull);
    EXPECT_TRUE(shop.TryBuy(seed.get(), 2, failure));
    // The seed goes into the pending order and needs no room. The event carries the amount 2 and
    // the price 2 * 10 = 20, and the checkpoint follows once the purchase is reported.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"changed", "bought seed 2 20", "checkpoint"}));
    EXPECT_EQ(world.wallet.Balance(), 980);

    auto visit = shop.CreateVisitShop(world.catalog.get());
    EXPECT_TRUE(visit->IsVisitShop());
    EXPECT_FALSE(visit->TryBuy(seed.get(), 1, failure));
    EXPECT_EQ(failure, F::InventoryFull);  // a visit shop hands everything over at once
    // The text depends on the shop as well as the product: the same seed is ordered in the main
    // shop but handed over in a visit shop.
    EXPECT_EQ(Runtime::Shop::PurchaseConfirmationText(*visit, *seed), "Куплено. Предмет добавлен в инвентарь.");
    EXPECT_EQ(Runtime::Shop::PurchaseConfirmationText(shop, *seed), "Заказ оформлен и будет доставлен автоматически.");
    EXPECT_EQ(Runtime::Shop::PurchaseConfirmationText(shop, *pot), "Куплено. Предмет добавлен в инвентарь.");
}

TEST_F(MerchantShopTest, PurchasesOfOneDayBatchAndFallDueNextMorning) {
    OpenDay(4, 1000);
    F failure = F::None;
    ASSERT_TRUE(shop.TryBuy(seed.get(), 3, failure));
    // Half past eleven at night is still day 4, so this purchase joins the first one and keeps its
    // delivery day.
    world.calendar.hour = 23.5f;
    ASSERT_TRUE(shop.TryBuy(seed.get(), 4, failure));
    EXPECT_EQ(shop.GetPendingAmount(seedItem.get()), 7);
    EXPECT_EQ(shop.ScheduledDeliveryDay(), 5);
    // 20 - 3 - 4 = 13: stock goes down at purchase, not at delivery.
    EXPECT_EQ(shop.GetStock(seed.get()), 13);
    EXPECT_EQ(shop.GetDeliveryTimeText(), "день 5, 05:00");
    struct Due { int day; float hour; bool due; };
    // The hour counts only on the scheduled day, where 5.0 itself is already due. On a later day
    // the order is due even at hour 0.
    for (const Due d : {Due{4, 23.9f, false}, Due{5, 4.99f, false}, Due{5, 5.0f, true}, Due{7, 0.0f, true}}) {
        world.calendar.day = d.day;
        world.calendar.hour = d.hour;
        EXPECT_EQ(shop.IsDeliveryDue(), d.due) << d.day << " " << d.hour;
    }
    world.Take();
    EXPECT_EQ(shop.TryDeliverPendingOrder(), MerchantDeliveryResult::Delivered);
    // The loop leaves the calendar on day 7, and the event carries that day rather than the
    // scheduled 5. Seven units of one item count as one.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"changed", "delivered day 7 items 1", "checkpoint", "changed"}));
    EXPECT_FALSE(shop.HasPendingDelivery());
    EXPECT_EQ(shop.ScheduledDeliveryDay(), 0);
    EXPECT_EQ(shop.TryDeliverPendingOrder(), MerchantDeliveryResult::NoOrder);
    std::vector<MerchantOrderEntry> rows;
    shop.GetOrderEntries(&rows);
    // The order is no longer pending, but its row stays in the list with the state Delivered.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].State, MerchantOrderState::Delivered);
    EXPECT_EQ(rows[0].Amount, 7);
    EXPECT_THROW(shop.GetOrderEntries(nullptr), Engine::ArgumentNullError);
}

TEST_F(MerchantShopTest, OrderRowsCarryTheImmediateExpectationAndTheTextRoundsHalvesToEven) {
    OpenDay(4, 1000);
    F failure = F::None;
    ASSERT_TRUE(shop.TryBuy(seed.get(), 1, failure));
    int owner = 0;
    Engine::Lease first = shop.ExpectImmediateDelivery(&owner);
    // The same owner asks twice, which does not add up to two expectations.
    Engine::Lease second = shop.ExpectImmediateDelivery(&owner);
    std::vector<MerchantOrderEntry> rows;
    shop.GetOrderEntries(&rows);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_TRUE(rows[0].ImmediateDelivery);
    EXPECT_EQ(rows[0].ScheduledDay, 5);
    EXPECT_EQ(Runtime::Shop::PurchaseConfirmationText(shop, *seed), "Заказ оформлен. Грузовик уже в пути.");
    // Disposing the second lease ends the expectation although the first is still held.
    second->Dispose();
    EXPECT_FALSE(shop.IsImmediateDeliveryExpected());  // one entry per owner
    struct Text { float hour; const char* text; };
    // The minutes show the rounding: 0.125 hours is 7.5 minutes and goes up to 8, while 0.375
    // hours is 22.5 minutes and goes down to 22.
    for (const Text t : {Text{5.5f, "день 5, 05:30"}, Text{0.125f, "день 5, 00:08"}, Text{0.375f, "день 5, 00:22"}}) {
        // The text reads the schedule on each call, so a new hour shows up without a new order.
        world.schedule.DeliveryHour = t.hour;
        EXPECT_EQ(shop.GetDeliveryTimeText(), t.text) << t.hour;
    }
}

TEST_F(MerchantShopTest, SaleChecksComeInOrderAndTheCheapestQualityGoesFirst) {
    OpenDay(1, 0);
    // The player holds six seeds in two qualities, so asking for 7 below is one too many.
    world.player.TryAdd(seedItem.get(), 1, Config::Inventory::Item::ItemQuality::Epic);
    world.player.TryAdd(seedItem.get(), 5);
    int owner = 0;
    Engine::Lease lease = world.policy.PreventSaleOf(&owner, corpseItem.get());
    struct Case { const Config::Shop::MerchantProductConfig* product; int amount; F failure; };
    // The player has no corpse at all, so SaleRestricted shows that the restriction is checked
    // before the item count.
    for (const Case c : {Case{seed.get(), 0, F::InvalidAmount}, Case{nullptr, 1, F::ItemUnavailable},
                         Case{corpse.get(), 1, F::SaleRestricted}, Case{seed.get(), 7, F::NotEnoughItems}}) {
        F failure = F::None;
        EXPECT_FALSE(shop.TrySell(c.product, c.amount, failure));
        EXPECT_EQ(failure, c.failure);
    }
    F failure = F::None;
    ASSERT_TRUE(shop.TrySell(seed.get(), 3, failure));
    // Three seeds at 5 coins bring 15. Here the checkpoint comes before the change event, unlike
    // in a purchase.
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"sold seed 3 15", "checkpoint", "changed"}));
    EXPECT_EQ(world.wallet.Balance(), 15);
    EXPECT_EQ(world.player.CountItem(seedItem.get()), 3);
    EXPECT_TRUE(world.player.HasItem(seedItem.get(), 3));
    // The Epic seed is still there: the three sold came from the other five.
    EXPECT_TRUE(world.player.TryRemoveItem(seedItem.get(), Config::Inventory::Item::ItemQuality::Epic, 1));
}

TEST_F(MerchantShopTest, ASaleTheWalletCannotHoldIsRefusedBeforeAnyItemMoves) {
    OpenDay(1, 0);
    world.player.TryAdd(corpseItem.get(), 2);
    // Two corpses at 15 bring 30, but the wallet has room for only 20 more before int overflows.
    world.wallet.SetBalance(std::numeric_limits<int>::max() - 20);
    F failure = F::None;
    EXPECT_FALSE(shop.TrySell(corpse.get(), 2, failure));
    EXPECT_EQ(failure, F::InvalidAmount);
    EXPECT_EQ(world.player.CountItem(corpseItem.get()), 2);
    EXPECT_EQ(world.wallet.Balance(), std::numeric_limits<int>::max() - 20);
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(MerchantShopTest, APurchaseWhoseOrderWouldOverflowLeavesEverythingAsItWas) {
    OpenDay(4, 1000);
    // Puts the largest int on order for the seed, so that one more cannot be added. The captured
    // stock is passed back in to keep the 20 seeds.
    world.shop->RestoreState(world.shop->CaptureStock(), 4, {{"seed", std::numeric_limits<int>::max()}}, 5, {}, 4);
    world.Take();
    F failure = F::None;
    // The overflow comes out as an exception, not as a failure code, and neither coins nor stock
    // may be taken by then.
    EXPECT_THROW(shop.TryBuy(seed.get(), 1, failure), std::overflow_error);
    EXPECT_EQ(world.wallet.Balance(), 1000);
    EXPECT_EQ(shop.GetStock(seed.get()), 20);
    EXPECT_EQ(shop.GetPendingAmount(seedItem.get()), std::numeric_limits<int>::max());
    EXPECT_TRUE(world.Take().empty());
}

TEST_F(MerchantShopTest, RestoreKeepsResolvableOrdersAndRoundTripsItsState) {
    world.calendar.day = 6;
    // The unknown id and the pot with amount 0 drop out of the order. Listing the pot as already
    // initialized keeps it from being rolled, though it is missing from the saved stock.
    shop.RestoreState({{"seed", 4}, {"gone", 3}}, 5, {{"seed", 2}, {"gone", 4}, {"pot", 0}}, 0, {"pot"}, 5);
    EXPECT_EQ(shop.CapturePendingDelivery(), (Runtime::Shop::MerchantPendingMap{{"seed", 2}}));
    EXPECT_EQ(shop.ScheduledDeliveryDay(), 1);  // a saved day 0 with an order: due at once
    EXPECT_TRUE(shop.IsDeliveryDue());
    EXPECT_EQ(shop.LastRestockDay(), 5);
    // Catalogue products missing from the saved stock appear with 0.
    EXPECT_EQ(shop.CaptureStock(), (Runtime::Shop::MerchantStockMap{{"seed", 4}, {"pot", 0}, {"corpse", 0}}));
    EXPECT_EQ(world.random.Draws(), 0);

    // Restoring the captured state into a second world must reproduce it, including the day that
    // was corrected from 0 to 1.
    ShopWorld copy{world.catalog};
    copy.calendar.day = 6;
    copy.shop->RestoreState(shop.CaptureStock(), shop.LastRestockDay(), shop.CapturePendingDelivery(),
                            shop.ScheduledDeliveryDay(), shop.CaptureInitializedDayGatedItems(), 6);
    EXPECT_EQ(copy.shop->CaptureStock(), shop.CaptureStock());
    EXPECT_EQ(copy.shop->CapturePendingDelivery(), shop.CapturePendingDelivery());
    EXPECT_EQ(copy.shop->CaptureInitializedDayGatedItems(), shop.CaptureInitializedDayGatedItems());
    EXPECT_EQ(copy.shop->ScheduledDeliveryDay(), 1);
}

TEST_F(MerchantShopTest, TutorialTopUpsAskForACheckpointOnlyWhenTheStockRose) {
    OpenDay(3, 0);
    // The restock already gave 2 pots, so a minimum of 1 changes nothing and no event follows.
    EXPECT_NO_THROW(shop.EnsureStockAtLeast(potItem.get(), 1));
    EXPECT_TRUE(world.Take().empty());
    shop.EnsureStockAtLeast(potItem.get(), 5);
    EXPECT_EQ(world.Take(), (std::vector<std::string>{"checkpoint", "changed"}));
    EXPECT_EQ(shop.GetStock(pot.get()), 5);
}

} // namespace
