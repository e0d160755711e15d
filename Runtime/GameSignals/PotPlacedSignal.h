#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A pot was placed on a free marker.
// Published as a shared object; the references it carries may be null.
class PotPlacedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    explicit PotPlacedSignal(const ::Config::Inventory::Item::InventoryItemConfig* item) : item_(item) {}

    const ::Config::Inventory::Item::InventoryItemConfig* Item() const { return item_; }

private:
    const ::Config::Inventory::Item::InventoryItemConfig* item_;
};

} // namespace Runtime::GameSignals
