#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A purchase was paid; TotalPrice is the amount times the unit buy price.
// Published as a shared object; the references it carries may be null.
struct MerchantItemBoughtSignal {
    const ::Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
    int Amount = 0;
    int TotalPrice = 0;
};

} // namespace Runtime::GameSignals
