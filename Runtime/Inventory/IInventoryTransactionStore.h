#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::Inventory {

// The narrow view of the player's inventory that the merchant trades through. Adds
// through it are Common.
class IInventoryTransactionStore {
public:
    virtual ~IInventoryTransactionStore() = default;
    virtual bool TryAdd(const Config::Inventory::Item::InventoryItemConfig* item, int amount) = 0;
    virtual bool CanAdd(const Config::Inventory::Item::InventoryItemConfig* item, int amount) const = 0;
    virtual bool HasItem(const Config::Inventory::Item::InventoryItemConfig* item, int amount) const = 0;
    virtual bool TryRemoveItem(const Config::Inventory::Item::InventoryItemConfig* item, int amount) = 0;
    virtual bool TryRemoveItemLowestQualityFirst(const Config::Inventory::Item::InventoryItemConfig* item,
                                                 int amount) = 0;
};

} // namespace Runtime::Inventory
