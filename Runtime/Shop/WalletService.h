#pragma once
#include "Engine/Core/Event.h"

namespace Runtime::Shop {

// The player's coins. A new service holds 0; a loaded game restores its saved balance.
class WalletService {
public:
    // Raised after a change with the new balance, and only when it changed.
    Engine::Event<int> BalanceChanged;

    int Balance() const { return balance_; }
    bool CanSpend(int amount) const { return amount >= 0 && amount <= balance_; }
    // False for a negative or uncovered amount; 0 succeeds without a change.
    bool TrySpend(int amount);
    // Whether Add(amount) would succeed without overflow (amounts below 1 always do).
    bool CanAdd(int amount) const;
    // Amounts below 1 are ignored; an overflow throws and keeps the balance.
    void Add(int amount);
    void SetBalance(int balance);
    // From a save: never below 0.
    void Restore(int balance);
    void EnsureBalanceAtLeast(int minimumBalance);

private:
    void Store(int balance);

    int balance_ = 0;
};

} // namespace Runtime::Shop
