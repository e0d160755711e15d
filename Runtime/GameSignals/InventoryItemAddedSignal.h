#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Runtime::Inventory { class Inventory; }

namespace Runtime::GameSignals {

// Items were added to an inventory.
// Published as a shared object; the references it carries may be null.
struct InventoryItemAddedSignal {
    ::Runtime::Inventory::Inventory* Inventory = nullptr;
    const ::Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
    int Amount = 0;
};

} // namespace Runtime::GameSignals
