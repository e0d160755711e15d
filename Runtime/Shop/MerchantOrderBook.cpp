/*
 * Keeps the merchant's undelivered purchases as one batch of item ids and amounts with a shared
 * delivery day. Queue adds to the batch, CreateDeliveryStacks turns it into stacks without
 * altering it, and CompleteDelivery empties it. The caller stores the stacks between those last
 * two steps, so a failed store leaves the order pending. An empty book left by CompleteDelivery or
 * Restore has delivery day 0.
 */
#include "Runtime/Shop/MerchantOrderBook.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Core/Errors.h"

namespace Runtime::Shop {

namespace {
const std::pair<std::string, int>* FindEntry(const MerchantPendingMap& pending, const std::string& id) {
    for (const auto& entry : pending) {
        if (entry.first == id) return &entry;
    }
    return nullptr;
}
} // namespace

int MerchantOrderBook::GetPendingAmount(const Config::Inventory::Item::InventoryItemConfig* item) const {
    if (item == nullptr) return 0;
    const auto* entry = FindEntry(pending_, item->RuntimeId());
    return entry ? entry->second : 0;
}

bool MerchantOrderBook::CanQueue(const Config::Inventory::Item::InventoryItemConfig* item, int amount) const {
    // Written as a subtraction so the test cannot overflow, which relies on amount >= 0 being
    // checked first. With the maximum int minus 5 already pending, 5 more fits and 6 does not.
    return item != nullptr && amount >= 0 && GetPendingAmount(item) <= std::numeric_limits<int>::max() - amount;
}

void MerchantOrderBook::Queue(const Config::Inventory::Item::InventoryItemConfig* item, int amount, int currentDay,
                              float currentHour, const Config::Shop::MerchantScheduleConfig& schedule) {
    if (item == nullptr) throw Engine::ArgumentNullError("item");
    if (!CanQueue(item, amount)) throw std::overflow_error("The pending merchant order would overflow.");
    // Must run before the new entry is added, because the day is chosen only for an empty book. If
    // the first purchase set day 4, later ones keep day 4 until the batch is completed.
    if (pending_.empty()) scheduledDeliveryDay_ = schedule.GetNextDeliveryDay(currentDay, currentHour);
    const std::string id = item->RuntimeId();
    for (auto& entry : pending_) {
        if (entry.first == id) {
            entry.second += amount;
            return;
        }
    }
    pending_.emplace_back(id, amount);
}

std::vector<Inventory::ItemStack> MerchantOrderBook::CreateDeliveryStacks(const MerchantItemResolver& itemResolver) const {
    std::vector<Inventory::ItemStack> stacks;
    for (const auto& [id, amount] : pending_) {
        // An empty resolver is treated like an unknown id, so it ends in the error below and not
        // in a bad function call.
        const auto* item = itemResolver ? itemResolver(id) : nullptr;
        if (item == nullptr) throw Engine::InvalidOperationError("Pending merchant delivery item '" + id + "' is not in the catalog.");
        stacks.emplace_back(item, amount, Config::Inventory::Item::ItemQuality::Common);
    }
    return stacks;
}

int MerchantOrderBook::CompleteDelivery() {
    const int delivered = static_cast<int>(pending_.size());
    pending_.clear();
    scheduledDeliveryDay_ = 0;
    return delivered;
}

void MerchantOrderBook::Restore(const MerchantPendingMap& savedDelivery, int savedScheduledDeliveryDay,
                                const MerchantItemResolver& itemResolver) {
    pending_.clear();
    for (const auto& [id, amount] : savedDelivery) {
        // Dropping unknown ids here keeps CreateDeliveryStacks from throwing on them later, given
        // the same catalogue.
        if (amount < 1 || !itemResolver || itemResolver(id) == nullptr) continue;
        bool merged = false;
        for (auto& entry : pending_) {
            if (entry.first == id) {
                entry.second = amount;  // a repeated id keeps its last value
                merged = true;
            }
        }
        if (!merged) pending_.emplace_back(id, amount);
    }
    // A batch saved with day 0 becomes due on day 1.
    scheduledDeliveryDay_ = pending_.empty() ? 0 : std::max(1, savedScheduledDeliveryDay);
}

} // namespace Runtime::Shop
