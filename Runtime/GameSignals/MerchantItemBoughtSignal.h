#pragma once

#include "Infrastructure/Services/GameSignals/IGameSignal.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }

namespace Runtime::GameSignals {

// A purchase was paid; TotalPrice is the amount times the unit buy price.
// Published as a shared object; the references it carries may be null.
class MerchantItemBoughtSignal final : public Infrastructure::Services::GameSignals::IGameSignal {
public:
    MerchantItemBoughtSignal(const ::Config::Inventory::Item::InventoryItemConfig* item,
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
