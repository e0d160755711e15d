#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::Inventory { class Inventory; }

namespace Runtime::GameSignals {

// Items were added to an inventory.
// Published as a shared object; the references it carries may be null.
class InventoryItemAddedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    InventoryItemAddedSignal(::Runtime::Inventory::Inventory* inventory,
        const ::Config::Inventory::Item::InventoryItemConfig* item,
        int amount)
        : inventory_(inventory), item_(item), amount_(amount) {}

    ::Runtime::Inventory::Inventory* Inventory() const { return inventory_; }
    const ::Config::Inventory::Item::InventoryItemConfig* Item() const { return item_; }
    int Amount() const { return amount_; }

private:
    ::Runtime::Inventory::Inventory* inventory_;
    const ::Config::Inventory::Item::InventoryItemConfig* item_;
    int amount_;
};

} // namespace Runtime::GameSignals
