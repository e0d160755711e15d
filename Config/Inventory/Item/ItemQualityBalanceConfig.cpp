/*
 * Turns the asset's tier array into a list of optional tiers that keeps the array's order and
 * length. Load builds the list aside and assigns it only after the last entry has been read,
 * taking each tier's quality from ReadQuality.
 */
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Config::Inventory::Item {

namespace {

// The quality as its stored number or its enumeration name.
ItemQuality ReadQuality(const nlohmann::json& tier, std::size_t index, const Engine::AssetLoadContext& context) {
    const std::string where = "quality tier " + std::to_string(index);
    const auto found = tier.find("Quality");
    // The next line dereferences the iterator, so this relies on Fail not returning.
    if (found == tier.end()) context.Fail(where + " has no Quality");
    // Text must match a name exactly, case included: "Rare" is read as Rare, while "rare" fails.
    if (found->is_string()) {
        for (ItemQuality quality : AllItemQualities) {
            if (found->get_ref<const std::string&>() == ToString(quality)) return quality;
        }
        context.Fail(where + " has the unknown quality '" + found->get<std::string>() + "'");
    }
    const int value = Engine::ReadInt(tier, "Quality", 0, context);
    // Guards the cast below: 0 to 2 pass, 3 and -1 fail.
    if (!IsDefinedItemQuality(value)) context.Fail(where + " has the unknown quality " + std::to_string(value));
    return static_cast<ItemQuality>(value);
}

} // namespace

void ItemQualityBalanceConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    const auto found = data.find("Tiers");
    // An absent field leaves Tiers as it was, whereas an explicit null empties the optional.
    if (found == data.end()) return;
    if (found->is_null()) {
        Tiers.reset();
        return;
    }
    const nlohmann::json& tiers = *Engine::ReadArray(data, "Tiers", context);
    std::vector<std::optional<ItemQualityTierConfig>> loaded;
    loaded.reserve(tiers.size());
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        const nlohmann::json& entry = tiers[i];
        // A null entry still takes its place, so positions in the list match those in the asset.
        if (entry.is_null()) {
            loaded.emplace_back(std::nullopt);
            continue;
        }
        if (!entry.is_object()) context.Fail("quality tier " + std::to_string(i) + " must be an object or null");
        ItemQualityTierConfig tier;
        tier.Quality = ReadQuality(entry, i, context);
        tier.DisplayName = Engine::ReadString(entry, "DisplayName", tier.DisplayName, context);
        tier.Color = Engine::ReadColor(entry, "Color", tier.Color, context);
        tier.HealthMultiplier = Engine::ReadFloat(entry, "HealthMultiplier", tier.HealthMultiplier, context);
        tier.DamageMultiplier = Engine::ReadFloat(entry, "DamageMultiplier", tier.DamageMultiplier, context);
        tier.AttackSpeedMultiplier =
            Engine::ReadFloat(entry, "AttackSpeedMultiplier", tier.AttackSpeedMultiplier, context);
        tier.RangeMultiplier = Engine::ReadFloat(entry, "RangeMultiplier", tier.RangeMultiplier, context);
        loaded.emplace_back(std::move(tier));
    }
    Tiers = std::move(loaded);
}

} // namespace Config::Inventory::Item
