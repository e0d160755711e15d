#pragma once
#include <set>
#include <string>
#include <vector>

#include "Config/Shop/MerchantScheduleConfig.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"

namespace Runtime::Shop {

// A shop's stock: one entry per catalogue item, rolled afresh once per shop day.
class MerchantStockLedger {
public:
    MerchantStockLedger(const Config::Shop::MerchantCatalogConfig* catalog, MerchantAssortmentRoller* assortmentRoller);

    // Validates the catalogue and sets every item to 0.
    void InitializeEmpty();
    int GetStock(const Config::Shop::MerchantProductConfig* product) const;
    // Replaces the stock with the day's roll; leftovers are discarded.
    void Roll(int calendarDay);
    // Rolls once per open shop day; false when closed or already rolled for this day.
    bool RestockForDay(int dayIndex, const Config::Shop::MerchantScheduleConfig& schedule);
    // Raises the item's stock to at least amount; true when it rose.
    bool EnsureAtLeast(const Config::Inventory::Item::InventoryItemConfig* item, int amount);
    void Remove(const Config::Shop::MerchantProductConfig* product, int amount);
    // Unknown ids are dropped, negative amounts read 0; a gated product never rolled on a
    // day it could be bought gets its first roll at once.
    void Restore(const MerchantStockMap& savedStock, int savedLastRestockDay,
                 const std::vector<std::string>& savedInitializedDayGatedItems, int calendarDay);

    MerchantStockMap Capture() const { return stock_; }
    std::vector<std::string> CaptureInitializedDayGatedItems() const;
    int LastRestockDay() const { return lastRestockDay_; }

private:
    int* Find(const std::string& itemId);
    const int* Find(const std::string& itemId) const;
    static bool IsDayGated(const Config::Shop::MerchantAssortmentRule& rule, int calendarDay);

    const Config::Shop::MerchantCatalogConfig* catalog_;
    MerchantAssortmentRoller* assortmentRoller_;
    MerchantStockMap stock_;
    std::set<std::string> initializedDayGatedItems_;
    int lastRestockDay_ = 0;
};

} // namespace Runtime::Shop
