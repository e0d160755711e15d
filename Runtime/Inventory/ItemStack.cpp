/*
 * Keeps a stack's amount and quality within their rules whenever they are set, so holders of a
 * stack need not check them again.
 */
#include "Runtime/Inventory/ItemStack.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Config/Inventory/Item/InventoryItemConfig.h"

namespace Runtime::Inventory {

using Config::Inventory::Item::ItemType;

bool SupportsQuality(const InventoryItemConfig* item) {
    return item != nullptr && (item->ItemType == ItemType::Plant || item->ItemType == ItemType::Seed);
}

// A null item still gets an amount of at least 1; such a stack counts as empty because of its
// item.
ItemStack::ItemStack(const InventoryItemConfig* item, int amount, ItemQuality quality)
    : item_(item), amount_(std::max(1, amount)), quality_(SupportsQuality(item) ? quality : ItemQuality::Common) {}

// Reaching 0 leaves the item pointer in place, so test IsEmpty and not the item.
void ItemStack::SetAmount(int amount) { amount_ = std::max(0, amount); }

void ItemStack::AddAmount(int delta) {
    // Widened so a large delta saturates instead of overflowing.
    const std::int64_t sum = static_cast<std::int64_t>(amount_) + delta;
    // For example 3 with a delta of -5 gives 0, and the largest int plus 1 stays the largest int.
    amount_ = static_cast<int>(std::clamp<std::int64_t>(sum, 0, std::numeric_limits<int>::max()));
}

bool ItemStack::CanStackWith(const ItemStack& other) const {
    return !IsEmpty() && !other.IsEmpty() && item_ == other.item_ && quality_ == other.quality_;
}

} // namespace Runtime::Inventory
