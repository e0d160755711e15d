#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Config/Shop/MerchantProductConfig.h"

namespace Config::Shop {

// One option of a rule's quantity table.
struct MerchantStockQuantityChance {
    int Amount = 1;
    // A fraction 0..1.
    float Chance = 1.0f;

    // Amount at least 1, Chance clamped to 0..1.
    void Normalize();
};

// How a product enters a day's stock: whether it appears, then how many.
struct MerchantAssortmentRule {
    using Options = std::vector<std::optional<MerchantStockQuantityChance>>;

    std::shared_ptr<const MerchantProductConfig> Product;
    float AppearanceChance = 1.0f;
    // An empty element is an option left blank; no array at all is kept apart for validation.
    std::optional<Options> QuantityChances{std::in_place};

    // The sum of the non-empty options' chances.
    float GetQuantityChanceTotal() const;
    // The total as a percentage, "{0:0.##}%".
    std::string QuantityChanceTotalLabel() const;
    bool IsBuyable() const { return Product != nullptr && Product->CanBuy; }
    bool HasInvalidQuantityDistribution() const;
    void Normalize();
};

// The products the merchant trades, as assortment rules.
class MerchantCatalogConfig : public Engine::ConfigAsset {
public:
    using RuleList = std::vector<std::optional<MerchantAssortmentRule>>;

    // How far a rule's quantity chances may be from a total of 1.
    static constexpr float ProbabilityTolerance = 0.001f;

    std::optional<RuleList> Rules{std::in_place};

    // The product of the first rule that sells this very item asset.
    const MerchantProductConfig* Find(const Config::Inventory::Item::InventoryItemConfig* item) const;
    // Stops at the first fault with an invalid-operation error whose message begins with
    // this catalogue's name.
    void ValidateOrThrow() const;

    void OnValidate();
    // Loads, applies the clamps and validates, so a broken catalogue fails its load.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;
};

// "0.##": at most two decimals, no trailing zeros.
std::string FormatPercent(float value);

} // namespace Config::Shop
