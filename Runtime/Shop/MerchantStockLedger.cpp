/*
 * Holds a shop's stock as a list of item id and amount pairs and decides when that list is rolled
 * anew. Construction fills it with zeros, RestockForDay lets the roller replace it once the day
 * has moved past the last rolled one, and Remove and EnsureAtLeast edit single amounts. The ids of
 * gated products already rolled while unlocked are saved beside the stock, so Restore can tell a
 * sold-out product from one that never had its roll.
 */
#include "Runtime/Shop/MerchantStockLedger.h"

#include <algorithm>

#include "Config/Inventory/Item/ItemConfig.h"
#include "Engine/Core/Errors.h"

namespace Runtime::Shop {

MerchantStockLedger::MerchantStockLedger(const Config::Shop::MerchantCatalogConfig* catalog,
                                         MerchantAssortmentRoller* assortmentRoller)
    : catalog_(catalog), assortmentRoller_(assortmentRoller) {
    if (catalog_ == nullptr) throw Engine::ArgumentNullError("catalog");
    if (assortmentRoller_ == nullptr) throw Engine::ArgumentNullError("assortmentRoller");
    InitializeEmpty();
}

void MerchantStockLedger::InitializeEmpty() {
    // Runs before the clear, so a catalogue that throws leaves the previous stock in place.
    catalog_->ValidateOrThrow();
    stock_.clear();
    for (const auto& rule : *catalog_->Rules) stock_.emplace_back(rule->Product->Item->RuntimeId(), 0);
}

// The pointer aims into stock_ and is stale once Roll or InitializeEmpty refills the list.
int* MerchantStockLedger::Find(const std::string& itemId) {
    for (auto& [id, amount] : stock_) {
        if (id == itemId) return &amount;
    }
    return nullptr;
}

const int* MerchantStockLedger::Find(const std::string& itemId) const {
    return const_cast<MerchantStockLedger*>(this)->Find(itemId);
}

int MerchantStockLedger::GetStock(const Config::Shop::MerchantProductConfig* product) const {
    if (product == nullptr || !product->Item) return 0;
    const int* amount = Find(product->Item->RuntimeId());
    return amount ? *amount : 0;
}

// True only once the gate has opened: a product still locked on calendarDay gives false, as does
// one with MinimumPurchaseDay 1, which was never gated.
bool MerchantStockLedger::IsDayGated(const Config::Shop::MerchantAssortmentRule& rule, int calendarDay) {
    return rule.IsBuyable() && rule.Product->MinimumPurchaseDay > 1 && rule.Product->IsPurchaseUnlocked(calendarDay);
}

void MerchantStockLedger::Roll(int calendarDay) {
    stock_ = assortmentRoller_->Roll(catalog_, calendarDay);
    for (const auto& rule : *catalog_->Rules) {
        // Ids are only added here, so a product stays marked through later rolls until Restore
        // rebuilds the set.
        if (IsDayGated(*rule, calendarDay)) initializedDayGatedItems_.insert(rule->Product->Item->RuntimeId());
    }
}

bool MerchantStockLedger::RestockForDay(int dayIndex, const Config::Shop::MerchantScheduleConfig& schedule) {
    // After a roll for day 3, days 2 and 3 return false and day 4 rolls. A closed day leaves
    // lastRestockDay_ untouched.
    if (!schedule.IsShopAvailable(dayIndex) || lastRestockDay_ >= dayIndex) return false;
    lastRestockDay_ = dayIndex;
    Roll(dayIndex);
    return true;
}

bool MerchantStockLedger::EnsureAtLeast(const Config::Inventory::Item::InventoryItemConfig* item, int amount) {
    if (item == nullptr) throw Engine::ArgumentNullError("item");
    if (amount < 1) throw Engine::ArgumentOutOfRangeError("amount must be at least 1.");
    const Config::Shop::MerchantProductConfig* product = catalog_->Find(item);
    if (product == nullptr || !product->CanBuy) {
        throw Engine::InvalidOperationError("Merchant product for tutorial item '" + item->RuntimeId() +
                                            "' is missing or cannot be bought.");
    }
    int* stored = Find(item->RuntimeId());
    // With 2 in stock, an amount of 5 raises it to 5; with 7 in stock nothing changes.
    if (stored == nullptr || *stored >= amount) return false;
    *stored = amount;
    return true;
}

void MerchantStockLedger::Remove(const Config::Shop::MerchantProductConfig* product, int amount) {
    if (product == nullptr || !product->Item) return;
    // There is no floor at 0, so the caller must have checked the amount against GetStock first.
    if (int* stored = Find(product->Item->RuntimeId())) *stored = GetStock(product) - amount;
}

void MerchantStockLedger::Restore(const MerchantStockMap& savedStock, int savedLastRestockDay,
                                  const std::vector<std::string>& savedInitializedDayGatedItems, int calendarDay) {
    // Starting from one zero entry per rule drops saved ids that left the catalogue and keeps new
    // items at 0.
    InitializeEmpty();
    initializedDayGatedItems_.clear();
    for (const std::string& id : savedInitializedDayGatedItems) {
        if (!Config::Inventory::Item::IsBlank(id)) initializedDayGatedItems_.insert(id);
    }
    for (const auto& [id, amount] : savedStock) {
        if (int* stored = Find(id)) *stored = std::max(0, amount);
    }
    // Restoring the day keeps RestockForDay from rolling over the loaded stock on that same day.
    lastRestockDay_ = std::max(0, savedLastRestockDay);
    for (const auto& rule : *catalog_->Rules) {
        if (!IsDayGated(*rule, calendarDay)) continue;
        const std::string id = rule->Product->Item->RuntimeId();
        // A product already marked keeps its saved amount, even 0, so loading does not refill what
        // was sold out.
        if (!initializedDayGatedItems_.insert(id).second) continue;
        // Cannot be null, because InitializeEmpty made an entry for this rule. The larger value
        // wins: saved 3 with a roll of 2 stays 3.
        int* stored = Find(id);
        *stored = std::max(*stored, assortmentRoller_->RollAvailableAmount(*rule, calendarDay));
    }
}

std::vector<std::string> MerchantStockLedger::CaptureInitializedDayGatedItems() const {
    return {initializedDayGatedItems_.begin(), initializedDayGatedItems_.end()};
}

} // namespace Runtime::Shop
