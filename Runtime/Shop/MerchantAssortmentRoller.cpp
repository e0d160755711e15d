/*
 * Builds a day's stock by walking the catalogue's rules in order and drawing from one shared
 * random provider. Each rule passes a purchase check, then an appearance draw, then a weighted
 * quantity draw. Since the draws are sequential, changing their number or order shifts the values
 * later rules receive.
 */
#include "Runtime/Shop/MerchantAssortmentRoller.h"

#include "Engine/Core/Errors.h"

namespace Runtime::Shop {

MerchantAssortmentRoller::MerchantAssortmentRoller(IMerchantRandomValueProvider* random) : random_(random) {
    if (random_ == nullptr) throw Engine::ArgumentNullError("random");
}

MerchantStockMap MerchantAssortmentRoller::Roll(const Config::Shop::MerchantCatalogConfig* catalog, int calendarDay) {
    if (catalog == nullptr) throw Engine::ArgumentNullError("catalog");
    catalog->ValidateOrThrow();
    MerchantStockMap stock;
    for (const auto& rule : *catalog->Rules) {
        if (!rule->Product->Item) throw Engine::InvalidOperationError(rule->Product->AssetName() + ": product item is missing.");
        // Entries are appended without merging, so an amount of 0 still keeps its place.
        stock.emplace_back(rule->Product->Item->RuntimeId(), RollAvailableAmount(*rule, calendarDay));
    }
    return stock;
}

int MerchantAssortmentRoller::RollAvailableAmount(const Config::Shop::MerchantAssortmentRule& rule, int calendarDay) {
    if (!rule.IsBuyable() || !rule.Product->IsPurchaseUnlocked(calendarDay)) return 0;
    // Drawn even when the chance is 1, so that setting doesn't alter how many values are consumed.
    const float r = random_->NextValue();
    // A chance of 1 appears even for a drawn value of exactly 1.
    const bool appears = rule.AppearanceChance >= 1.0f || r < rule.AppearanceChance;
    return appears ? RollQuantity(rule) : 0;
}

int MerchantAssortmentRoller::RollQuantity(const Config::Shop::MerchantAssortmentRule& rule) {
    const float q = random_->NextValue();
    if (!rule.QuantityChances || rule.QuantityChances->empty()) {
        throw Engine::InvalidOperationError("Validated quantity distribution produced no result.");
    }
    // Running total of the chances: with 0.5, 0.3 and 0.2, a draw of 0.6 passes 0.5 and stops at
    // 0.8, the second option.
    float sum = 0.0f;
    const Config::Shop::MerchantStockQuantityChance* fallback = nullptr;
    const Config::Shop::MerchantStockQuantityChance* last = nullptr;
    for (const auto& option : *rule.QuantityChances) {
        if (!option) continue;
        sum += option->Chance;
        if (q < sum) return option->Amount;
        last = &*option;
        // The fall-back never picks an option that could not be rolled.
        if (option->Chance > 0.0f) fallback = &*option;
    }
    // Reached when the draw is not below the final total, as with a draw of exactly 1 or a sum
    // rounded just under it.
    if (fallback != nullptr) return fallback->Amount;
    if (last != nullptr) return last->Amount;
    throw Engine::InvalidOperationError("Validated quantity distribution produced no result.");
}

} // namespace Runtime::Shop
