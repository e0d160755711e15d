#pragma once
#include <memory>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/ConfigAsset.h"

namespace Config::Shop {

// The shop category of a product, for the merchant window's category buttons.
enum class MerchantItemCategory { All = 0, Plants = 10, Seeds = 20, Soil = 30, Pots = 40, Other = 50, Tools = 60 };

// MorningDelivery queues a purchase for the delivery truck; Immediate puts it straight
// into the player's inventory.
enum class MerchantFulfillmentMode { MorningDelivery = 0, Immediate = 1 };

// One item the merchant trades, with its prices and the first day it can be bought.
class MerchantProductConfig : public Engine::ConfigAsset {
public:
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> Item;
    MerchantItemCategory Category = MerchantItemCategory::All;
    bool CanBuy = true;
    bool CanSell = true;
    int MinimumPurchaseDay = 1;
    MerchantFulfillmentMode FulfillmentMode = MerchantFulfillmentMode::MorningDelivery;
    int BuyPrice = 100;
    int SellPrice = 50;

    // True from the larger of day 1 and MinimumPurchaseDay on.
    bool IsPurchaseUnlocked(int calendarDay) const;
    const Config::Inventory::Item::InventoryItemConfig* ItemPtr() const { return Item.get(); }

    // The load's clamps: the day at least 1, both prices at least 0.
    void OnValidate();
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

} // namespace Config::Shop
