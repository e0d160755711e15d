#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A sale was paid; TotalPrice is the amount times the unit sell price.
// Published as a shared object; the references it carries may be null.
class MerchantItemSoldSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    MerchantItemSoldSignal(const ::Config::Inventory::Item::InventoryItemConfig* item,
        int amount,
        int totalPrice)
        : item_(item), amount_(amount), totalPrice_(totalPrice) {}

    const ::Config::Inventory::Item::InventoryItemConfig* Item() const { return item_; }
    int Amount() const { return amount_; }
    int TotalPrice() const { return totalPrice_; }

private:
    const ::Config::Inventory::Item::InventoryItemConfig* item_;
    int amount_;
    int totalPrice_;
};

} // namespace Runtime::GameSignals
