#pragma once

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A pot was placed on a free marker.
// Published as a shared object; the references it carries may be null.
struct PotPlacedSignal {
    const ::Config::Inventory::Item::InventoryItemConfig* Item = nullptr;
};

} // namespace Runtime::GameSignals
