/*
 * Answers whether an item may be bought or sold while other systems hold restrictions. Purchase
 * restrictions are allow lists that must all contain the item, whereas sale restrictions are block
 * lists of which one match is enough. Both kinds are added by Take, which returns a lease that
 * removes exactly its own entry, and listeners are told after each addition or removal.
 */
#include "Runtime/Shop/MerchantTradePolicy.h"

#include <algorithm>

#include "Engine/Core/Errors.h"

namespace Runtime::Shop {

using Config::Inventory::Item::InventoryItemConfig;

MerchantTradePolicy::MerchantTradePolicy() : state_(std::make_shared<State>()) {}
MerchantTradePolicy::~MerchantTradePolicy() = default;

bool MerchantTradePolicy::IsPurchaseRestricted() const { return !state_->purchaseRestrictions.empty(); }
bool MerchantTradePolicy::IsSaleRestricted() const { return !state_->saleRestrictions.empty(); }

bool MerchantTradePolicy::IsPurchaseAllowed(const InventoryItemConfig* item) const {
    // Null is refused even when no restriction is held.
    if (item == nullptr) return false;
    // Allow lists intersect: with {A, B} and {B, C} held, only B can be bought. With no list held,
    // all_of is true and every item passes.
    return std::all_of(state_->purchaseRestrictions.begin(), state_->purchaseRestrictions.end(),
                       [item](const auto& lease) { return lease->Items.contains(item); });
}

bool MerchantTradePolicy::IsSaleAllowed(const InventoryItemConfig* item) const {
    if (item == nullptr) return false;
    return std::none_of(state_->saleRestrictions.begin(), state_->saleRestrictions.end(),
                        [item](const auto& lease) { return lease->Items.contains(item); });
}

Engine::Lease MerchantTradePolicy::RestrictPurchasesTo(const void* owner, const InventoryItemConfig* item) {
    // Wrapped as a one-element span, so a null item reaches Take and is rejected there.
    const InventoryItemConfig* const items[] = {item};
    return Take(&State::purchaseRestrictions, owner, items);
}

Engine::Lease MerchantTradePolicy::RestrictPurchasesTo(const void* owner,
                                                       std::span<const InventoryItemConfig* const> items) {
    return Take(&State::purchaseRestrictions, owner, items);
}

Engine::Lease MerchantTradePolicy::PreventSaleOf(const void* owner, const InventoryItemConfig* item) {
    const InventoryItemConfig* const items[] = {item};
    return Take(&State::saleRestrictions, owner, items);
}

// The member pointer selects which of the two lists to use, so both kinds share the same
// validation and release code.
Engine::Lease MerchantTradePolicy::Take(RestrictionSet State::*set, const void* owner,
                                        std::span<const InventoryItemConfig* const> items) {
    if (owner == nullptr) throw Engine::ArgumentNullError("owner");
    if (items.empty()) throw Engine::ArgumentError("At least one restricted item is required.");
    auto restriction = std::make_shared<Restriction>();
    restriction->Owner = owner;
    for (const InventoryItemConfig* item : items) {
        // Thrown before the entry is stored, so a bad span leaves the policy unchanged.
        if (item == nullptr) throw Engine::ArgumentError("Restricted items cannot contain null.");
        restriction->Items.insert(item);
    }
    std::shared_ptr<const Restriction> entry = restriction;
    (state_.get()->*set).push_back(entry);
    // Raised after the list is updated, so a handler that queries the policy sees the new
    // restriction.
    state_->changed.Raise();
    std::weak_ptr<State> weakState = state_;
    // The entry's address identifies it, so two leases with the same owner and items are released
    // separately.
    const Restriction* key = entry.get();
    return Engine::MakeLease([weakState, set, key] {
        // The locked pointer also keeps the state alive while the handlers below run.
        auto state = weakState.lock();
        if (!state) return;
        auto& restrictions = (*state).*set;
        const auto found = std::find_if(restrictions.begin(), restrictions.end(),
                                        [key](const auto& lease) { return lease.get() == key; });
        if (found == restrictions.end()) return;
        restrictions.erase(found);
        state->changed.Raise();
    });
}

} // namespace Runtime::Shop
