/*
 * Checks the merchant catalogue's rules in two ways, and the delivery schedule on its own.
 * Catalogues built in memory go straight to ValidateOrThrow, where values out of range are
 * reported as faults. Catalogues read from JSON go through Load, which first pulls some values
 * into range and then stops with an asset error on what remains wrong. The schedule test works on
 * a default-constructed config, first with its initial values and then with bad ones corrected by
 * OnValidate.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantScheduleConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "../../Runtime/Shop/ShopFixtures.h"

namespace {

using Config::Shop::MerchantAssortmentRule;
using Config::Shop::MerchantCatalogConfig;
using Config::Shop::MerchantStockQuantityChance;
using namespace ShopFixtures;

// Turns the outcome into a string that can be compared: the error text on a fault, an empty string
// when validation passes. Another exception type is not caught and fails the test.
std::string ValidationMessage(const MerchantCatalogConfig& catalog) {
    try {
        catalog.ValidateOrThrow();
    } catch (const Engine::InvalidOperationError& error) {
        return error.what();
    }
    return "";
}

// One way to break a valid catalogue, with the exact message expected afterwards. The name appears
// in the trace of a failed check.
struct CatalogFault {
    const char* name;
    std::function<void(MerchantCatalogConfig&)> spoil;
    const char* message;
};

TEST(MerchantCatalogConfig, EachFaultIsReportedInCheckOrderBeginningWithTheCatalogueName) {
    const auto seed = MakeItem("seed");
    const auto soil = MakeItem("soil");
    const auto seedProduct = MakeProduct(seed);
    const auto soilProduct = MakeProduct(soil);
    // With no item to take a name from, this product is reported as 'none'.
    const auto noItem = MakeProduct(nullptr);
    const auto sellOnly = MakeProduct(soil);
    // Turning buying off makes this a sell-only product, which the last check uses with an empty
    // quantity table.
    const_cast<Config::Shop::MerchantProductConfig&>(*sellOnly).CanBuy = false;
    // The valid catalogue already holds one rule at index 0, so a rule appended by a fault is
    // reported as rule 1. The same counting applies to quantity options: an appended one is option
    // 1, while the existing one is option 0.
    const std::vector<CatalogFault> faults = {
        {"no rules", [](auto& c) { c.Rules.reset(); }, "MerchantCatalog: assortment rules are null."},
        {"empty rule", [](auto& c) { c.Rules->emplace_back(); }, "MerchantCatalog: assortment rule 1 is null."},
        {"no product", [](auto& c) { c.Rules->push_back(MerchantAssortmentRule{}); },
         "MerchantCatalog: assortment rule 1 has no product."},
        {"no item", [&](auto& c) { c.Rules->push_back(MakeRule(noItem)); },
         "MerchantCatalog: product 'none' has no item."},
        {"appearance", [](auto& c) { (*c.Rules)[0]->AppearanceChance = 1.5f; },
         "MerchantCatalog: appearance chance for 'seed' must be between 0% and 100%."},
        {"twice", [&](auto& c) { c.Rules->push_back(MakeRule(seedProduct)); },
         "MerchantCatalog: product 'seed' is configured more than once."},
        {"one item, two products", [&](auto& c) {
             // The plain soil product goes in first so that the second product for the same item
             // is the one rejected. The message shows the last part of its asset name, 'soil_bag',
             // without the folders.
             c.Rules->push_back(MakeRule(soilProduct));
             auto other = MakeProduct(soil);
             other->SetName("Shop/Products/soil_bag");
             c.Rules->push_back(MakeRule(other));
         },
         "MerchantCatalog: product 'soil_bag' sells item 'soil' already sold by 'soil'."},
        {"no options", [](auto& c) { (*c.Rules)[0]->QuantityChances->clear(); },
         "MerchantCatalog: buyable product 'seed' has no quantity chances."},
        {"option array missing", [](auto& c) { (*c.Rules)[0]->QuantityChances.reset(); },
         "MerchantCatalog: buyable product 'seed' has no quantity chances."},
        {"empty option", [](auto& c) { (*c.Rules)[0]->QuantityChances->emplace_back(); },
         "MerchantCatalog: quantity option 1 for 'seed' is null."},
        {"amount", [](auto& c) { (*(*c.Rules)[0]->QuantityChances)[0]->Amount = 0; },
         "MerchantCatalog: quantity option 0 for 'seed' must be greater than zero."},
        {"chance", [](auto& c) { (*(*c.Rules)[0]->QuantityChances)[0]->Chance = -0.1f; },
         "MerchantCatalog: quantity chance 0 for 'seed' must be between 0% and 100%."},
        {"total", [](auto& c) {
             (*c.Rules)[0]->QuantityChances = MerchantAssortmentRule::Options{
                 MerchantStockQuantityChance{1, 0.3f}, MerchantStockQuantityChance{2, 0.3f},
                 MerchantStockQuantityChance{3, 0.398f}};
         },
         "MerchantCatalog: quantity chances for 'seed' must total 100%, but total 99.8%."},
    };
    for (const CatalogFault& fault : faults) {
        SCOPED_TRACE(fault.name);
        // A fresh catalogue for each fault keeps one fault from leaking into the next. Checking
        // that it is valid before spoiling it proves that the message comes from the fault alone.
        auto catalog = MakeCatalog({MakeRule(seedProduct)});
        EXPECT_EQ(ValidationMessage(*catalog), "");
        fault.spoil(*catalog);
        EXPECT_EQ(ValidationMessage(*catalog), fault.message);
    }
    // A sell-only product needs no quantity table.
    auto withSellOnly = MakeCatalog({MakeRule(sellOnly, 1.0f, {})});
    // The same empty table is an error for a buyable product, as the "no options" case shows.
    EXPECT_EQ(ValidationMessage(*withSellOnly), "");
}

TEST(MerchantCatalogConfig, TotalsWithinTheToleranceOfOnePass) {
    // 0.3 + 0.3 + 0.3999 = 0.9999, which is 0.0001 short of one and accepted. The "total" fault
    // above is 0.002 short and is refused, so the tolerance lies between the two.
    auto catalog = MakeCatalog({MakeRule(MakeProduct(MakeItem("seed")), 1.0f, {{1, 0.3f}, {2, 0.3f}, {3, 0.3999f}})});
    EXPECT_EQ(ValidationMessage(*catalog), "");
    EXPECT_EQ((*catalog->Rules)[0]->QuantityChanceTotalLabel(), "99.99%");
}

TEST(MerchantCatalogConfig, FindReturnsTheFirstProductOfThatVeryItem) {
    const auto seed = MakeItem("seed");
    // Has the same id as the first item but is a separate object. Find must not match it, which
    // shows that the lookup goes by the item's address and not by its id.
    const auto twin = MakeItem("seed");
    const auto product = MakeProduct(seed);
    auto catalog = MakeCatalog({MakeRule(product)});
    EXPECT_EQ(catalog->Find(seed.get()), product.get());
    EXPECT_EQ(catalog->Find(twin.get()), nullptr);
    EXPECT_EQ(catalog->Find(nullptr), nullptr);
}

// Loads a catalogue from JSON with the given product assets resolvable by name.
void LoadCatalog(MerchantCatalogConfig& catalog, const nlohmann::json& data,
                 const std::map<std::string, std::shared_ptr<const Engine::ConfigAsset>>& assets) {
    // Messages begin with the last part of this name, so it has to be set before the load can
    // report a fault.
    catalog.SetName("Shop/MerchantCatalog");
    // Stands in for the resource system: a product reference in the JSON is looked up in the map,
    // and an unknown name throws as a missing asset would. The lambda holds the map by reference,
    // which is enough because the context does not outlive this call.
    Engine::AssetLoadContext context("Shop/MerchantCatalog", [&](const std::string& name) {
        const auto found = assets.find(name);
        if (found == assets.end()) throw Engine::ConfigAssetError(name, "missing");
        return found->second;
    });
    catalog.Load(data, context);
}

TEST(MerchantCatalogConfig, ALoadAppliesTheClampsAndStopsAtAFaultNamingTheAsset) {
    const std::map<std::string, std::shared_ptr<const Engine::ConfigAsset>> assets = {
        {"Shop/Products/seed", MakeProduct(MakeItem("seed"))}};
    // The load raises the amount from 0 to 1 and lowers the chance from 3 to 1 before validating.
    // Direct validation, by contrast, rejects an amount of 0 and a chance of 1.5 in the fault
    // table above.
    MerchantCatalogConfig clamped;
    LoadCatalog(clamped,
                nlohmann::json::parse(R"({"Rules": [{"Product": "Shop/Products/seed", "AppearanceChance": 3,
                    "QuantityChances": [{"Amount": 0, "Chance": 1}]}]})"),
                assets);
    EXPECT_EQ((*clamped.Rules)[0]->AppearanceChance, 1.0f);
    EXPECT_EQ((*(*clamped.Rules)[0]->QuantityChances)[0]->Amount, 1);

    // Faults that clamping cannot repair: a null rule, no product, no quantity table, a null
    // option, a total of 50%, and the same product twice.
    const char* broken[] = {
        R"({"Rules": [null]})",
        R"({"Rules": [{"AppearanceChance": 1}]})",
        R"({"Rules": [{"Product": "Shop/Products/seed"}]})",
        R"({"Rules": [{"Product": "Shop/Products/seed", "QuantityChances": [null]}]})",
        R"({"Rules": [{"Product": "Shop/Products/seed", "QuantityChances": [{"Amount": 1, "Chance": 0.5}]}]})",
        R"({"Rules": [{"Product": "Shop/Products/seed", "QuantityChances": [{"Amount": 1, "Chance": 1}]},
                      {"Product": "Shop/Products/seed", "QuantityChances": [{"Amount": 1, "Chance": 1}]}]})",
    };
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        MerchantCatalogConfig catalog;
        try {
            LoadCatalog(catalog, nlohmann::json::parse(text), assets);
            // Reached when no exception was thrown. It records the failure and lets the loop go on
            // to the remaining texts.
            ADD_FAILURE() << "the load passed";
        } catch (const Engine::ConfigAssetError& error) {
            // rfind with position 0 can match only at the start, so a result of 0 means that the
            // text begins with the prefix.
            EXPECT_EQ(std::string(error.what()).rfind("MerchantCatalog: ", 0), 0u) << error.what();
        }
    }
}

TEST(MerchantScheduleConfig, DeliveryFallsDueOnItsDayFromTheHourAndOnAnyLaterDay) {
    Config::Shop::MerchantScheduleConfig schedule;
    struct Case { int scheduled, day; float hour; bool due; };
    // A scheduled day of 0 is not due even on day 9, so it acts as no delivery. On the scheduled
    // day the hour decides, and 5.0 itself counts as due while 4.99 does not. A later day is due
    // from hour 0, and an earlier day is not due even at 23.
    const Case cases[] = {{0, 9, 12.0f, false}, {4, 4, 4.99f, false}, {4, 4, 5.0f, true},
                          {4, 5, 0.0f, true},   {4, 3, 23.0f, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(schedule.IsDeliveryDue(c.scheduled, c.day, c.hour), c.due) << c.scheduled << " " << c.day << " " << c.hour;
    }
    // Late on day 4 the next delivery falls on day 5.
    EXPECT_EQ(schedule.GetNextDeliveryDay(4, 23.5f), 5);
    schedule.FirstShopDay = -3;
    schedule.DeliveryHour = 24.0f;
    schedule.ArrivalDuration = -1.0f;
    // Plain assignment leaves the bad values in the fields, and this call corrects them. The hour
    // is held at 23.9, below 24, so that the delivery moment still falls within its day.
    schedule.OnValidate();
    EXPECT_EQ(schedule.FirstShopDay, 1);
    EXPECT_FLOAT_EQ(schedule.DeliveryHour, 23.9f);
    EXPECT_EQ(schedule.ArrivalDuration, 0.0f);
    // The corrected first day is 1, so day 0 is too early and day 1 is the first that passes.
    EXPECT_FALSE(schedule.IsShopAvailable(0));
    EXPECT_TRUE(schedule.IsShopAvailable(1));
}

} // namespace
