#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A sale was paid; TotalPrice is the amount times the unit sell price.
// Published as a shared object; the references it carries may be null.
struct MerchantItemSoldSignal {
    const ::Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
    int Amount = 0;
    int TotalPrice = 0;
};

} // namespace Runtime::GameSignals
