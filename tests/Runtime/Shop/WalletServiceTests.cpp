/*
 * Checks the wallet's rules through two views: the balance itself and the list of values its
 * change event raised. The fixture subscribes before each test body, so the list holds the
 * announcements in order and also shows which calls stayed silent.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <vector>

#include "Runtime/Shop/WalletService.h"

namespace {

using Runtime::Shop::WalletService;

class WalletServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        changed = wallet.BalanceChanged.Add([this](int balance) { raised.push_back(balance); });
    }
    WalletService wallet;
    std::vector<int> raised;
    Engine::Subscription changed;
};

TEST_F(WalletServiceTest, SpendingRefusesNegativeAndUncoveredAmounts) {
    wallet.Restore(100);
    // Restoring 100 raised an event of its own, which would otherwise precede the expected 60.
    raised.clear();
    // Spending zero succeeds but changes nothing, so it adds no entry to the list.
    EXPECT_TRUE(wallet.TrySpend(0));
    EXPECT_FALSE(wallet.TrySpend(-5));
    EXPECT_FALSE(wallet.TrySpend(101));
    EXPECT_FALSE(wallet.CanSpend(-1));
    EXPECT_TRUE(wallet.TrySpend(40));
    EXPECT_EQ(wallet.Balance(), 60);
    EXPECT_EQ(raised, std::vector<int>{60});
}

TEST_F(WalletServiceTest, AddingIgnoresSmallAmountsAndFailsOnOverflowKeepingTheBalance) {
    wallet.Add(0);
    wallet.Add(-5);
    EXPECT_TRUE(raised.empty());
    // With 10 left below the int limit, 11 is one too many and 10 lands exactly on the limit.
    wallet.SetBalance(std::numeric_limits<int>::max() - 10);
    EXPECT_FALSE(wallet.CanAdd(11));
    EXPECT_THROW(wallet.Add(11), std::overflow_error);
    EXPECT_EQ(wallet.Balance(), std::numeric_limits<int>::max() - 10);
    EXPECT_TRUE(wallet.CanAdd(10));
    wallet.Add(10);
    EXPECT_EQ(wallet.Balance(), std::numeric_limits<int>::max());
}

TEST_F(WalletServiceTest, RestoreAndTopUpsRaiseOnlyOnAChange) {
    wallet.Restore(-10);
    EXPECT_EQ(wallet.Balance(), 0);
    EXPECT_TRUE(raised.empty()) << "0 was already the balance";
    wallet.Restore(500);
    wallet.Restore(500);
    wallet.EnsureBalanceAtLeast(300);
    EXPECT_EQ(wallet.Balance(), 500);
    wallet.SetBalance(100);
    wallet.EnsureBalanceAtLeast(300);
    // The second 500 and the top-up to 300 from 500 are silent; dropping to 100 and topping up to
    // 300 are not.
    EXPECT_EQ(raised, (std::vector<int>{500, 100, 300}));
}

} // namespace
