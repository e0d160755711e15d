/*
 * Checks how a trade policy combines leases that narrow purchases with leases that forbid a sale.
 * The fixture gives every test its own policy and two items, and a counter fed by the policy's
 * change event, so that answers and notifications are checked together. A lease ends by an
 * explicit dispose or when its last handle goes, and the closing test destroys the policy first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Engine/Core/Errors.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "ShopFixtures.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Runtime::Shop::MerchantTradePolicy;

class MerchantTradePolicyTest : public ::testing::Test {
protected:
    void SetUp() override {
        changed = policy.Changed().Add([this] { ++changes; });
    }
    MerchantTradePolicy policy;
    std::shared_ptr<InventoryItemConfig> a = ShopFixtures::MakeItem("a");
    std::shared_ptr<InventoryItemConfig> b = ShopFixtures::MakeItem("b");
    int owner = 0;
    int changes = 0;
    // Declared after the policy and the counter, so it is destroyed before the two things its
    // callback depends on.
    Engine::Subscription changed;
};

TEST_F(MerchantTradePolicyTest, WithoutLeasesEveryItemTradesButAnEmptyItemNever) {
    EXPECT_FALSE(policy.IsPurchaseRestricted());
    EXPECT_FALSE(policy.IsSaleRestricted());
    EXPECT_TRUE(policy.IsPurchaseAllowed(a.get()));
    EXPECT_TRUE(policy.IsSaleAllowed(a.get()));
    EXPECT_FALSE(policy.IsPurchaseAllowed(nullptr));
    EXPECT_FALSE(policy.IsSaleAllowed(nullptr));
}

TEST_F(MerchantTradePolicyTest, PurchaseLeasesIntersectAndReleasingOneWidensAgain) {
    const InventoryItemConfig* both[] = {a.get(), b.get()};
    Engine::Lease first = policy.RestrictPurchasesTo(&owner, both);
    // A purchase must pass both leases: the first admits a and b, the second b alone, so a drops
    // out until the second is disposed.
    Engine::Lease second = policy.RestrictPurchasesTo(&owner, b.get());
    EXPECT_TRUE(policy.IsPurchaseRestricted());
    EXPECT_FALSE(policy.IsPurchaseAllowed(a.get()));
    EXPECT_TRUE(policy.IsPurchaseAllowed(b.get()));
    second->Dispose();
    EXPECT_TRUE(policy.IsPurchaseAllowed(a.get()));
    // Two grants and one dispose make three changes; the reset below adds the fourth.
    EXPECT_EQ(changes, 3);
    first.reset();  // the last copy going releases it too
    EXPECT_FALSE(policy.IsPurchaseRestricted());
    EXPECT_EQ(changes, 4);
}

TEST_F(MerchantTradePolicyTest, OneSaleLeaseForbidsTheItemAndASecondDisposeRaisesNothing) {
    Engine::Lease lease = policy.PreventSaleOf(&owner, a.get());
    EXPECT_TRUE(policy.IsSaleRestricted());
    EXPECT_FALSE(policy.IsSaleAllowed(a.get()));
    EXPECT_TRUE(policy.IsSaleAllowed(b.get()));
    EXPECT_TRUE(policy.IsPurchaseAllowed(a.get()));
    lease->Dispose();
    lease->Dispose();
    // One change for the grant and one for the first dispose.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(policy.IsSaleAllowed(a.get()));
}

TEST_F(MerchantTradePolicyTest, MisusedLeasesThrowAndLeaveThePolicyAlone) {
    const InventoryItemConfig* withNull[] = {a.get(), nullptr};
    EXPECT_THROW((void)policy.RestrictPurchasesTo(nullptr, a.get()), Engine::ArgumentNullError);
    EXPECT_THROW((void)policy.RestrictPurchasesTo(&owner, std::span<const InventoryItemConfig* const>{}),
                 Engine::ArgumentError);
    EXPECT_THROW((void)policy.RestrictPurchasesTo(&owner, withNull), Engine::ArgumentError);
    EXPECT_THROW((void)policy.PreventSaleOf(&owner, nullptr), Engine::ArgumentError);
    EXPECT_FALSE(policy.IsPurchaseRestricted());
    EXPECT_FALSE(policy.IsSaleRestricted());
    EXPECT_EQ(changes, 0);
}

TEST(MerchantTradePolicyLifetime, ALeaseOutlivingThePolicyReleasesIntoNothing) {
    auto item = ShopFixtures::MakeItem("a");
    int owner = 0;
    Engine::Lease lease;
    {
        MerchantTradePolicy policy;
        // The handle lives outside this block, so the policy is gone by the time the lease is
        // disposed.
        lease = policy.RestrictPurchasesTo(&owner, item.get());
    }
    lease->Dispose();
    SUCCEED();
}

} // namespace
