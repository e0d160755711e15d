#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// The player took items out of the delivery chest.
// Published as a shared object; the references it carries may be null.
class MerchantDeliveryItemCollectedSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    MerchantDeliveryItemCollectedSignal(const ::Config::Inventory::Item::InventoryItemConfig* item,
        int amount)
        : item_(item), amount_(amount) {}

    const ::Config::Inventory::Item::InventoryItemConfig* Item() const { return item_; }
    int Amount() const { return amount_; }

private:
    const ::Config::Inventory::Item::InventoryItemConfig* item_;
    int amount_;
};

} // namespace Runtime::GameSignals
