#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// The player took items out of the delivery chest.
// Published as a shared object; the references it carries may be null.
struct MerchantDeliveryItemCollectedSignal {
    const ::Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
    int Amount = 0;
};

} // namespace Runtime::GameSignals
