#pragma once
#include "Config/Inventory/Item/ItemQuality.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::Inventory {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;

// An item, an amount and a quality; copied, never shared.
class ItemStack {
public:
    ItemStack() = default;
    // The amount is raised to at least 1; only plants and seeds keep the quality given.
    ItemStack(const InventoryItemConfig* item, int amount, ItemQuality quality = ItemQuality::Common);

    const InventoryItemConfig* Item() const { return item_; }
    int Amount() const { return amount_; }
    ItemQuality Quality() const { return quality_; }
    bool IsEmpty() const { return item_ == nullptr || amount_ < 1; }

    // Never below 0.
    void SetAmount(int amount);
    void AddAmount(int delta);

    // Both hold the same item asset (by identity) at the same quality, neither empty.
    bool CanStackWith(const ItemStack& other) const;

    bool operator==(const ItemStack& other) const = default;

private:
    const InventoryItemConfig* item_ = nullptr;
    int amount_ = 0;
    ItemQuality quality_ = ItemQuality::Common;
};

// True when the item exists and is a plant or a seed.
bool SupportsQuality(const InventoryItemConfig* item);

} // namespace Runtime::Inventory
