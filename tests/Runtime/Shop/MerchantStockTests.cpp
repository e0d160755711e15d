/*
 * Tests how the merchant's stock is rolled and how the ledger keeps it. MerchantAssortmentRoller
 * decides from random draws whether a product appears and in what amount, and MerchantStockLedger
 * uses it to restock, top up and restore. The draws come from ScriptedRandom, which also counts
 * them, so the tests can tell a skipped roll from one that gave 0. Products with a later first
 * purchase day get extra attention, since the ledger remembers which of them it has rolled.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"
#include "Runtime/Shop/MerchantStockLedger.h"
#include "ShopFixtures.h"

namespace {

using Runtime::Shop::MerchantAssortmentRoller;
using Runtime::Shop::MerchantStockLedger;
using Runtime::Shop::MerchantStockMap;
using Runtime::Shop::UniformMerchantRandomValueProvider;
using namespace ShopFixtures;

TEST(MerchantAssortmentRoller, DrawsNoneForLockedOrSellOnlyOneForAMissAndTwoForAnAppearance) {
    auto sellOnly = MakeProduct(MakeItem("corpse"));
    sellOnly->CanBuy = false;
    // The values are handed out in order: the first decides on the appearance, the second on the
    // quantity.
    struct Case { const char* name; int minimumDay; bool sellOnly; float appearance; std::initializer_list<float> values; int amount; int draws; };
    // A draw must be below the chance, so 0.5 against 0.5 misses and 0.49 appears. For the same
    // reason a drawn 0 does not satisfy chance 0. Chance 1 still succeeds when the draw is exactly
    // 1.
    const Case cases[] = {
        {"locked", 3, false, 1.0f, {}, 0, 0},
        {"sell only", 1, true, 1.0f, {}, 0, 0},
        {"chance 0", 1, false, 0.0f, {0.0f}, 0, 1},
        {"missed", 1, false, 0.5f, {0.5f}, 0, 1},
        {"appears", 1, false, 0.5f, {0.49f, 0.0f}, 7, 2},
        {"chance 1 with a drawn 1", 1, false, 1.0f, {1.0f, 0.0f}, 7, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto product = c.sellOnly ? sellOnly : MakeProduct(MakeItem("seed"), 100, 50, c.minimumDay);
        const auto rule = MakeRule(product, c.appearance, {{7, 1.0f}});
        ScriptedRandom random(c.values);
        UniformMerchantRandomValueProvider values(random);
        MerchantAssortmentRoller roller(&values);
        // The roll is for day 2, so the product with minimum day 3 is locked and costs no draw.
        EXPECT_EQ(roller.RollAvailableAmount(rule, 2), c.amount);
        EXPECT_EQ(random.Draws(), c.draws);
    }
}

TEST(MerchantAssortmentRoller, QuantityBoundariesAndAFallBackThatSkipsChanceZero) {
    const auto rule = MakeRule(MakeProduct(MakeItem("seed")), 1.0f, {{1, 0.5f}, {3, 0.3f}, {5, 0.2f}});
    struct Case { float q; int amount; };
    // The chances add up to the bounds 0.5, 0.8 and 1. A draw equal to a bound belongs to the next
    // quantity, so 0.5 gives 3. A draw of 1 lies beyond the last bound and falls back to 5.
    for (const Case c : {Case{0.49f, 1}, Case{0.5f, 3}, Case{0.8f, 5}, Case{1.0f, 5}}) {
        ScriptedRandom random({c.q});
        UniformMerchantRandomValueProvider values(random);
        MerchantAssortmentRoller roller(&values);
        EXPECT_EQ(roller.RollQuantity(rule), c.amount) << c.q;
    }
    // With a draw of 1 the fallback must pass over the last entry, whose chance is 0, and settle
    // on 2.
    const auto trailingZero = MakeRule(MakeProduct(MakeItem("seed")), 1.0f, {{2, 1.0f}, {9, 0.0f}});
    ScriptedRandom random({1.0f});
    UniformMerchantRandomValueProvider values(random);
    MerchantAssortmentRoller roller(&values);
    EXPECT_EQ(roller.RollQuantity(trailingZero), 2);
    EXPECT_THROW(MerchantAssortmentRoller(nullptr), Engine::ArgumentNullError);
}

class MerchantStockLedgerTest : public ::testing::Test {
protected:
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> seedItem = MakeItem("seed");
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> gatedItem = MakeItem("catalyst");
    std::shared_ptr<Config::Shop::MerchantProductConfig> seed = MakeProduct(seedItem);
    std::shared_ptr<Config::Shop::MerchantProductConfig> gated = MakeProduct(gatedItem, 300, 100, 3);
    std::shared_ptr<Config::Shop::MerchantCatalogConfig> catalog =
        MakeCatalog({MakeRule(seed, 1.0f, {{4, 1.0f}}), MakeRule(gated, 1.0f, {{2, 1.0f}})});
    Config::Shop::MerchantScheduleConfig schedule;
    ScriptedRandom random;
    UniformMerchantRandomValueProvider values{random};
    // The parts are linked by reference and pointer, so they are declared from the random source
    // up to the ledger that uses them.
    MerchantAssortmentRoller roller{&values};
    MerchantStockLedger ledger{catalog.get(), &roller};
};

TEST_F(MerchantStockLedgerTest, RestocksOncePerOpenDayAndGatesByTheFirstPurchaseDay) {
    EXPECT_EQ(ledger.GetStock(seed.get()), 0);
    // Day 0 is refused before anything is rolled.
    EXPECT_FALSE(ledger.RestockForDay(0, schedule));
    EXPECT_EQ(random.Draws(), 0);
    EXPECT_TRUE(ledger.RestockForDay(2, schedule));
    EXPECT_EQ(random.Draws(), 2);  // the gated product draws nothing on day 2
    EXPECT_EQ(ledger.GetStock(seed.get()), 4);
    EXPECT_EQ(ledger.GetStock(gated.get()), 0);
    EXPECT_TRUE(ledger.CaptureInitializedDayGatedItems().empty());
    ledger.Remove(seed.get(), 3);
    // A second restock on the same day is refused, so the 4 - 3 = 1 left over is not refilled.
    EXPECT_FALSE(ledger.RestockForDay(2, schedule));
    EXPECT_EQ(ledger.GetStock(seed.get()), 1);
    EXPECT_TRUE(ledger.RestockForDay(3, schedule));
    EXPECT_EQ(ledger.GetStock(seed.get()), 4);  // leftovers are replaced, not added to
    EXPECT_EQ(ledger.GetStock(gated.get()), 2);
    // The gated product is recorded once it has been rolled on its first open day.
    EXPECT_EQ(ledger.CaptureInitializedDayGatedItems(), std::vector<std::string>{"catalyst"});
    EXPECT_EQ(ledger.LastRestockDay(), 3);
}

TEST_F(MerchantStockLedgerTest, TopUpsRaiseOnlyAndRefuseUnknownItems) {
    // A top-up works without a restock and for a product that is still gated. The result is true
    // only if the stock rose.
    EXPECT_TRUE(ledger.EnsureAtLeast(gatedItem.get(), 5));
    EXPECT_EQ(ledger.GetStock(gated.get()), 5);
    EXPECT_FALSE(ledger.EnsureAtLeast(gatedItem.get(), 3));
    EXPECT_THROW(ledger.EnsureAtLeast(nullptr, 1), Engine::ArgumentNullError);
    EXPECT_THROW(ledger.EnsureAtLeast(seedItem.get(), 0), Engine::ArgumentOutOfRangeError);
    auto stranger = MakeItem("stranger");
    EXPECT_THROW(ledger.EnsureAtLeast(stranger.get(), 1), Engine::InvalidOperationError);
}

TEST_F(MerchantStockLedgerTest, RestoreDropsUnknownIdsAndRollsAGatedProductNeverRolledBefore) {
    const MerchantStockMap saved = {{"gone", 9}, {"seed", -2}, {"catalyst", 1}};
    // Negative stock and a negative day become 0, and the empty id is dropped. The id "old" is
    // kept although the catalogue does not have it. Day 2 is before the gated product opens, so
    // nothing is rolled.
    ledger.Restore(saved, -4, {"", "old"}, 2);
    EXPECT_EQ(ledger.Capture(), (MerchantStockMap{{"seed", 0}, {"catalyst", 1}}));
    EXPECT_EQ(ledger.LastRestockDay(), 0);
    EXPECT_EQ(ledger.CaptureInitializedDayGatedItems(), std::vector<std::string>{"old"});
    EXPECT_EQ(random.Draws(), 0);

    // On day 5 the gated product is open but not listed as rolled, so it gets a roll with two
    // draws. The seed has no gate and is not rolled.
    ledger.Restore({{"catalyst", 1}}, 4, {}, 5);
    EXPECT_EQ(random.Draws(), 2);
    EXPECT_EQ(ledger.GetStock(gated.get()), 2);  // the larger of the saved 1 and a fresh roll
    EXPECT_EQ(ledger.GetStock(seed.get()), 0);   // missing from the save
    EXPECT_EQ(ledger.LastRestockDay(), 4);

    ledger.Restore({{"catalyst", 1}}, 4, {"catalyst"}, 5);
    EXPECT_EQ(ledger.GetStock(gated.get()), 1);  // rolled before: kept as saved
}

TEST(MerchantStockLedgerBuild, RefusesMissingPartsAndABrokenCatalogue) {
    ScriptedRandom random;
    UniformMerchantRandomValueProvider values(random);
    MerchantAssortmentRoller roller(&values);
    // The quantity chances add up to only 0.5, which makes the catalogue invalid.
    auto broken = MakeCatalog({MakeRule(MakeProduct(MakeItem("seed")), 1.0f, {{1, 0.5f}})});
    EXPECT_THROW(MerchantStockLedger(nullptr, &roller), Engine::ArgumentNullError);
    // The missing roller is reported even though the catalogue is broken too, so null arguments
    // are checked first.
    EXPECT_THROW(MerchantStockLedger(broken.get(), nullptr), Engine::ArgumentNullError);
    EXPECT_THROW(MerchantStockLedger(broken.get(), &roller), Engine::InvalidOperationError);
}

} // namespace
