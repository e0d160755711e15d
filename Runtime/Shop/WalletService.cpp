/*
 * Keeps the coin balance and routes each change through Store, which drops unchanged values and
 * raises the event.
 */
#include "Runtime/Shop/WalletService.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace Runtime::Shop {

bool WalletService::TrySpend(int amount) {
    if (!CanSpend(amount)) return false;
    if (amount == 0) return true;
    Store(balance_ - amount);
    return true;
}

bool WalletService::CanAdd(int amount) const {
    // Subtracting from the maximum avoids overflowing in the test itself: at 5 below the maximum,
    // 5 more fits and 6 does not.
    return amount < 1 || balance_ <= std::numeric_limits<int>::max() - amount;
}

void WalletService::Add(int amount) {
    if (amount < 1) return;
    if (!CanAdd(amount)) throw std::overflow_error("WalletService: adding the coins would overflow the balance.");
    Store(balance_ + amount);
}

void WalletService::SetBalance(int balance) { Store(balance); }

void WalletService::Restore(int balance) { Store(std::max(0, balance)); }

void WalletService::EnsureBalanceAtLeast(int minimumBalance) {
    if (balance_ < minimumBalance) Store(minimumBalance);
}

void WalletService::Store(int balance) {
    if (balance == balance_) return;
    // Assigned before the event, so handlers that call Balance read the new value.
    balance_ = balance;
    BalanceChanged.Raise(balance_);
}

} // namespace Runtime::Shop
