#pragma once
#include <typeinfo>

#include "Config/Inventory/Item/ItemConfig.h"
#include "Config/Inventory/Item/ItemType.h"

namespace Config::Inventory::Item {

// An item that can sit in an inventory; the base of every typed item asset.
class InventoryItemConfig : public ItemConfig {
public:
    InventoryItemConfig() = default;
    ~InventoryItemConfig() override = default;

    Config::Inventory::Item::ItemType ItemType = ItemType::Plant;
    bool Stackable = false;
    int MaxStack = 1;

    // Validation applied once after loading: MaxStack is 1 for a
    // non-stackable item and at least 1 otherwise. Typed assets add their own clamps.
    virtual void OnValidate();

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// World targets tell some item kinds apart by the exact asset class (the shovel, the
// lane-mower item) and others by class or subclass (plant items).
template <class T>
bool IsExactly(const InventoryItemConfig* item) {
    return item != nullptr && typeid(*item) == typeid(T);
}

template <class T>
const T* AsKind(const InventoryItemConfig* item) {
    return dynamic_cast<const T*>(item);
}

// The same asset, or both present with the same RuntimeId (ordinal).
bool SameItem(const InventoryItemConfig* a, const InventoryItemConfig* b);

} // namespace Config::Inventory::Item
