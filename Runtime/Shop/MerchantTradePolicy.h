/*
 * Declares the trade policy whose restrictions last as long as the leases handed out for them.
 */
#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "Runtime/Shop/IMerchantTradePolicy.h"

namespace Runtime::Shop {

// Purchase and sale rules are independent: limiting what can be bought does not affect what can be
// sold.
class MerchantTradePolicy final : public IMerchantTradePolicy {
public:
    // What one lease holds. The owner is recorded only: one owner may hold several leases.
    struct Restriction {
        const void* Owner = nullptr;
        // Compared by pointer, so callers must query with the same config object they restricted;
        // duplicates collapse into one.
        std::unordered_set<const Config::Inventory::Item::InventoryItemConfig*> Items;
    };

    MerchantTradePolicy();
    ~MerchantTradePolicy() override;

    bool IsPurchaseRestricted() const override;
    bool IsSaleRestricted() const override;
    // One event serves both kinds of restriction, so a listener has to query again to learn which
    // one changed.
    Engine::Event<>& Changed() override { return state_->changed; }
    bool IsPurchaseAllowed(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    bool IsSaleAllowed(const Config::Inventory::Item::InventoryItemConfig* item) const override;
    Engine::Lease RestrictPurchasesTo(const void* owner,
                                      const Config::Inventory::Item::InventoryItemConfig* item) override;
    Engine::Lease RestrictPurchasesTo(
        const void* owner, std::span<const Config::Inventory::Item::InventoryItemConfig* const> items) override;
    Engine::Lease PreventSaleOf(const void* owner, const Config::Inventory::Item::InventoryItemConfig* item) override;

private:
    using RestrictionSet = std::vector<std::shared_ptr<const Restriction>>;
    // Shared with the leases, so a lease outliving the policy releases into nothing.
    struct State {
        // An item must be in each of these entries to be buyable.
        RestrictionSet purchaseRestrictions;
        // An item in one of these entries cannot be sold.
        RestrictionSet saleRestrictions;
        Engine::Event<> changed;
    };

    Engine::Lease Take(RestrictionSet State::*set, const void* owner,
                       std::span<const Config::Inventory::Item::InventoryItemConfig* const> items);

    // Leases hold this weakly, so it dies with the policy unless a release is running.
    std::shared_ptr<State> state_;
};

} // namespace Runtime::Shop
