/*
 * Loads one merchant product and decides from which day it can be bought. Category and fulfilment
 * mode are written as names in the JSON; a missing field keeps the current value, while an unknown
 * name fails the load. The numbers are clamped once everything has been read.
 */
#include "Config/Shop/MerchantProductConfig.h"

#include <algorithm>
#include <string>

#include "Engine/Resources/JsonFields.h"

namespace Config::Shop {

namespace {

MerchantItemCategory ReadCategory(const nlohmann::json& data, MerchantItemCategory fallback,
                                  const Engine::AssetLoadContext& context) {
    // Names are matched exactly, including case. A new category needs a row here as well as its
    // enum value, or assets that name it will fail to load.
    static constexpr std::pair<const char*, MerchantItemCategory> names[] = {
        {"All", MerchantItemCategory::All},   {"Plants", MerchantItemCategory::Plants},
        {"Seeds", MerchantItemCategory::Seeds}, {"Soil", MerchantItemCategory::Soil},
        {"Pots", MerchantItemCategory::Pots}, {"Other", MerchantItemCategory::Other},
        {"Tools", MerchantItemCategory::Tools}};
    if (!Engine::HasField(data, "Category")) return fallback;
    const std::string name = Engine::ReadString(data, "Category", "", context);
    for (const auto& [text, value] : names) {
        if (name == text) return value;
    }
    // No return follows, so the function relies on Fail not coming back. ReadMode ends in the same
    // way.
    context.Fail("unknown Category '" + name + "'");
}

MerchantFulfillmentMode ReadMode(const nlohmann::json& data, MerchantFulfillmentMode fallback,
                                 const Engine::AssetLoadContext& context) {
    if (!Engine::HasField(data, "FulfillmentMode")) return fallback;
    const std::string name = Engine::ReadString(data, "FulfillmentMode", "", context);
    if (name == "MorningDelivery") return MerchantFulfillmentMode::MorningDelivery;
    if (name == "Immediate") return MerchantFulfillmentMode::Immediate;
    context.Fail("unknown FulfillmentMode '" + name + "'");
}

} // namespace

bool MerchantProductConfig::IsPurchaseUnlocked(int calendarDay) const {
    // The lower bound is repeated here so that it also holds for a product changed in code without
    // OnValidate: with a minimum of -2, day 0 is still locked and day 1 is open.
    return calendarDay >= std::max(1, MinimumPurchaseDay);
}

void MerchantProductConfig::OnValidate() {
    MinimumPurchaseDay = std::max(1, MinimumPurchaseDay);
    BuyPrice = std::max(0, BuyPrice);
    SellPrice = std::max(0, SellPrice);
}

void MerchantProductConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Item = Engine::ReadAsset<Config::Inventory::Item::InventoryItemConfig>(data, "Item", context);
    Category = ReadCategory(data, Category, context);
    CanBuy = Engine::ReadBool(data, "CanBuy", CanBuy, context);
    CanSell = Engine::ReadBool(data, "CanSell", CanSell, context);
    MinimumPurchaseDay = Engine::ReadInt(data, "MinimumPurchaseDay", MinimumPurchaseDay, context);
    FulfillmentMode = ReadMode(data, FulfillmentMode, context);
    BuyPrice = Engine::ReadInt(data, "BuyPrice", BuyPrice, context);
    SellPrice = Engine::ReadInt(data, "SellPrice", SellPrice, context);
    OnValidate();
}

} // namespace Config::Shop
