#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Config/Shop/MerchantScheduleConfig.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Shop {

using MerchantItemResolver = std::function<const Config::Inventory::Item::InventoryItemConfig*(const std::string&)>;
// Item id to ordered amount, in the order items were first queued.
using MerchantPendingMap = std::vector<std::pair<std::string, int>>;

// The next morning's delivery: every purchase before it joins one batch and keeps its day.
class MerchantOrderBook {
public:
    bool HasPending() const { return !pending_.empty(); }
    int ScheduledDeliveryDay() const { return scheduledDeliveryDay_; }
    const MerchantPendingMap& Pending() const { return pending_; }
    int GetPendingAmount(const Config::Inventory::Item::InventoryItemConfig* item) const;
    // Whether Queue would succeed without overflowing the item's pending amount.
    bool CanQueue(const Config::Inventory::Item::InventoryItemConfig* item, int amount) const;
    void Queue(const Config::Inventory::Item::InventoryItemConfig* item, int amount, int currentDay, float currentHour,
               const Config::Shop::MerchantScheduleConfig& schedule);
    // One Common stack per pending item; an id the resolver does not know is an error.
    std::vector<Inventory::ItemStack> CreateDeliveryStacks(const MerchantItemResolver& itemResolver) const;
    // The number of distinct items delivered; the book is empty afterwards.
    int CompleteDelivery();
    MerchantPendingMap Capture() const { return pending_; }
    // Keeps saved entries above 0 whose ids resolve; a kept batch is due no earlier than day 1.
    void Restore(const MerchantPendingMap& savedDelivery, int savedScheduledDeliveryDay,
                 const MerchantItemResolver& itemResolver);

private:
    MerchantPendingMap pending_;
    int scheduledDeliveryDay_ = 0;
};

} // namespace Runtime::Shop
