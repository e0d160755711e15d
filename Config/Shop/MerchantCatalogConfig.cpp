/*
 * Turns the merchant's JSON into assortment rules, repairs what can be clamped and refuses the
 * rest. Load builds the list, OnValidate normalizes each rule and its quantity options, and
 * ValidateOrThrow then checks references, duplicates and totals. Null entries are kept as empty
 * optionals all the way, so the indices in error messages match the positions in the JSON arrays.
 * Find may also be used on a catalogue that was not validated, since it skips incomplete rules.
 */
#include "Config/Shop/MerchantCatalogConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "Engine/Core/Errors.h"
#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/Resources/JsonFields.h"

namespace Config::Shop {

// Prints two decimals and trims from the end: 12.50 becomes "12.5" and 100.00 becomes "100". The
// search for the point guards the trimming, because a text without one would lose zeros that
// count. A tiny negative such as -0.001 prints as "-0.00", is trimmed to "-0" and ends as "0".
std::string FormatPercent(float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    std::string text = buffer;
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

void MerchantStockQuantityChance::Normalize() {
    Amount = std::max(1, Amount);
    // The finite test comes first because std::clamp would hand a NaN back unchanged. Infinity
    // becomes 0 as well, not 1.
    Chance = std::isfinite(Chance) ? std::clamp(Chance, 0.0f, 1.0f) : 0.0f;
}

float MerchantAssortmentRule::GetQuantityChanceTotal() const {
    float total = 0.0f;
    if (!QuantityChances) return total;
    for (const auto& option : *QuantityChances) {
        if (option) total += option->Chance;
    }
    return total;
}

std::string MerchantAssortmentRule::QuantityChanceTotalLabel() const {
    return FormatPercent(GetQuantityChanceTotal() * 100.0f) + "%";
}

bool MerchantAssortmentRule::HasInvalidQuantityDistribution() const {
    // The comparison is negated so that a NaN total counts as invalid too. Three chances of 0.3333
    // total 0.9999 and pass, while three of 0.33 total 0.99 and do not. A product that cannot be
    // bought is never invalid here.
    return IsBuyable() &&
           !(std::abs(GetQuantityChanceTotal() - 1.0f) <= MerchantCatalogConfig::ProbabilityTolerance);
}

void MerchantAssortmentRule::Normalize() {
    AppearanceChance = std::isfinite(AppearanceChance) ? std::clamp(AppearanceChance, 0.0f, 1.0f) : 0.0f;
    // An absent table becomes an empty one, which validation still refuses for a buyable product.
    if (!QuantityChances) QuantityChances.emplace();
    for (auto& option : *QuantityChances) {
        if (option) option->Normalize();
    }
}

const MerchantProductConfig* MerchantCatalogConfig::Find(const Config::Inventory::Item::InventoryItemConfig* item) const {
    if (item == nullptr || !Rules) return nullptr;
    for (const auto& rule : *Rules) {
        if (rule && rule->Product && rule->Product->Item.get() == item) return rule->Product.get();
    }
    return nullptr;
}

void MerchantCatalogConfig::ValidateOrThrow() const {
    const std::string c = AssetName();
    // This helper always throws, so the code after each check may dereference what was just
    // checked. Moving a check below its first use would break that.
    const auto fail = [](const std::string& message) { throw Engine::InvalidOperationError(message); };
    if (!Rules) fail(c + ": assortment rules are null.");
    for (std::size_t i = 0; i < Rules->size(); ++i) {
        const auto& rule = (*Rules)[i];
        if (!rule) fail(c + ": assortment rule " + std::to_string(i) + " is null.");
        if (!rule->Product) fail(c + ": assortment rule " + std::to_string(i) + " has no product.");
        const MerchantProductConfig& product = *rule->Product;
        const std::string p = product.AssetName();
        if (!product.Item) fail(c + ": product '" + p + "' has no item.");
        // Written as a negated range so that NaN, which fails both comparisons, is refused as
        // well.
        if (!(rule->AppearanceChance >= 0.0f && rule->AppearanceChance <= 1.0f)) {
            fail(c + ": appearance chance for '" + p + "' must be between 0% and 100%.");
        }
        // Only earlier rules are compared, and they passed the null checks in their own turn of
        // the outer loop. That is why their product and item are dereferenced here without a test.
        for (std::size_t earlier = 0; earlier < i; ++earlier) {
            const auto& other = (*Rules)[earlier];
            if (other->Product.get() == &product) fail(c + ": product '" + p + "' is configured more than once.");
            // Two products of one item would share one stock entry.
            if (other->Product->Item.get() == product.Item.get()) {
                fail(c + ": product '" + p + "' sells item '" + product.Item->RuntimeId() + "' already sold by '" +
                     other->Product->AssetName() + "'.");
            }
        }
        // Products that are only sold to the merchant need no quantity table, but they have
        // already gone through the reference, appearance and duplicate checks above.
        if (!rule->IsBuyable()) continue;
        if (!rule->QuantityChances || rule->QuantityChances->empty()) {
            fail(c + ": buyable product '" + p + "' has no quantity chances.");
        }
        const auto& options = *rule->QuantityChances;
        for (std::size_t k = 0; k < options.size(); ++k) {
            const std::string at = std::to_string(k);
            if (!options[k]) fail(c + ": quantity option " + at + " for '" + p + "' is null.");
            if (options[k]->Amount < 1) fail(c + ": quantity option " + at + " for '" + p + "' must be greater than zero.");
            if (!(options[k]->Chance >= 0.0f && options[k]->Chance <= 1.0f)) {
                fail(c + ": quantity chance " + at + " for '" + p + "' must be between 0% and 100%.");
            }
        }
        if (rule->HasInvalidQuantityDistribution()) {
            fail(c + ": quantity chances for '" + p + "' must total 100%, but total " +
                 FormatPercent(rule->GetQuantityChanceTotal() * 100.0f) + "%.");
        }
    }
}

void MerchantCatalogConfig::OnValidate() {
    if (!Rules) Rules.emplace();
    for (auto& rule : *Rules) {
        if (rule) rule->Normalize();
    }
}

void MerchantCatalogConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    Rules.emplace();
    if (const nlohmann::json* rules = Engine::ReadArray(data, "Rules", context)) {
        for (const nlohmann::json& entry : *rules) {
            if (entry.is_null()) {
                // The blank rule keeps its place in the list, and validation then reports it by
                // its index.
                Rules->emplace_back();
                continue;
            }
            if (!entry.is_object()) context.Fail("every entry of Rules must be an object or null");
            MerchantAssortmentRule rule;
            rule.Product = Engine::ReadAsset<MerchantProductConfig>(entry, "Product", context);
            rule.AppearanceChance = Engine::ReadFloat(entry, "AppearanceChance", rule.AppearanceChance, context);
            if (const nlohmann::json* options = Engine::ReadArray(entry, "QuantityChances", context)) {
                for (const nlohmann::json& option : *options) {
                    if (option.is_null()) {
                        rule.QuantityChances->emplace_back();
                        continue;
                    }
                    if (!option.is_object()) context.Fail("every quantity chance must be an object or null");
                    MerchantStockQuantityChance chance;
                    chance.Amount = Engine::ReadInt(option, "Amount", chance.Amount, context);
                    chance.Chance = Engine::ReadFloat(option, "Chance", chance.Chance, context);
                    rule.QuantityChances->push_back(chance);
                }
            }
            Rules->push_back(std::move(rule));
        }
    }
    // Clamping before validation means an amount of 0 loads as 1 instead of failing. The totals
    // are checked on the clamped values: chances of 1.5 and 0.5 become 1 and 0.5, and the load
    // fails with a total of 150%.
    OnValidate();
    try {
        ValidateOrThrow();
    } catch (const Engine::InvalidOperationError& error) {
        // The message already begins with this catalogue's name.
        throw Engine::ConfigAssetError(error.what());
    }
}

} // namespace Config::Shop
