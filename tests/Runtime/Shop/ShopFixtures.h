/*
 * Builds shop config objects in memory for tests, from the bottom up: an item goes into a product,
 * a product into an assortment rule, and rules into a catalog. Each builder supplies defaults, so
 * a test spells out just the values it is about. Items, products and catalogs are shared pointers,
 * while a rule is a plain value that shares ownership of its product.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Runtime/Shop/UniformMerchantRandomValueProvider.h"
#include "Support/ScriptedRandom.h"

namespace ShopFixtures {

// Stackable follows from maxStack: the default 99 gives a stackable item, while 1 gives one that
// does not stack.
inline std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> MakeItem(const std::string& id, int maxStack = 99) {
    auto item = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
    item->SetName("Items/" + id);
    item->Id = id;
    item->Stackable = maxStack > 1;
    item->MaxStack = maxStack;
    return item;
}

// A null item is accepted: the product is then named "Shop/Products/none" and its Item stays null,
// which lets a test build an incomplete product.
inline std::shared_ptr<Config::Shop::MerchantProductConfig> MakeProduct(
    const std::shared_ptr<Config::Inventory::Item::InventoryItemConfig>& item, int buy = 100, int sell = 50,
    int minimumDay = 1,
    Config::Shop::MerchantFulfillmentMode mode = Config::Shop::MerchantFulfillmentMode::MorningDelivery) {
    auto product = std::make_shared<Config::Shop::MerchantProductConfig>();
    product->SetName("Shop/Products/" + (item ? item->Id : std::string("none")));
    product->Item = item;
    product->BuyPrice = buy;
    product->SellPrice = sell;
    product->MinimumPurchaseDay = minimumDay;
    product->FulfillmentMode = mode;
    return product;
}

// Passing options replaces the default single entry of 10 with chance 1, it does not add to it.
inline Config::Shop::MerchantAssortmentRule MakeRule(std::shared_ptr<const Config::Shop::MerchantProductConfig> product,
                                                     float appearance = 1.0f,
                                                     std::vector<Config::Shop::MerchantStockQuantityChance> options = {{10, 1.0f}}) {
    Config::Shop::MerchantAssortmentRule rule;
    rule.Product = std::move(product);
    rule.AppearanceChance = appearance;
    for (const auto& option : options) rule.QuantityChances->push_back(option);
    return rule;
}

// The rules are taken by value and moved in one by one, so the catalog keeps the order of the
// vector.
inline std::shared_ptr<Config::Shop::MerchantCatalogConfig> MakeCatalog(std::vector<Config::Shop::MerchantAssortmentRule> rules,
                                                                        const std::string& name = "Shop/MerchantCatalog") {
    auto catalog = std::make_shared<Config::Shop::MerchantCatalogConfig>();
    catalog->SetName(name);
    for (auto& rule : rules) catalog->Rules->push_back(std::move(rule));
    return catalog;
}

// The shop's values are the game's view over a scripted source.
using TestSupport::ScriptedRandom;

} // namespace ShopFixtures
