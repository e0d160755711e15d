/*
 * Loads the quality tiers from a balance asset into a map and answers questions about qualities.
 * The constructor does the checking, so a service that exists has a tier for each listed quality
 * and the other methods need no further setup. Ranking and upgrading work on the numeric values of
 * the enumeration.
 */
#include "Runtime/Inventory/ItemQualityService.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "Engine/Core/Errors.h"
#include "Runtime/Inventory/ItemStack.h"

namespace Runtime::Inventory {

using Config::Inventory::Item::AllItemQualities;

ItemQualityService::ItemQualityService(const ItemQualityBalanceConfig* config) {
    const auto& asset = Engine::RequireNotNull(config, "config");
    const std::string name = asset.AssetName();
    if (!asset.Tiers) throw Engine::InvalidOperationError(name + ": quality tiers are missing.");

    // The tiers are copied into the map, so lookups do not go back to the asset.
    const auto& tiers = *asset.Tiers;
    for (std::size_t i = 0; i < tiers.size(); ++i) {
        if (!tiers[i]) throw Engine::InvalidOperationError(name + ": quality tier " + std::to_string(i) + " is missing.");
        const ItemQualityTierConfig& tier = *tiers[i];
        // emplace leaves the map alone when the quality is already there, and its false result
        // exposes the duplicate.
        if (!tiers_.emplace(tier.Quality, tier).second) {
            throw Engine::InvalidOperationError(name + ": quality '" + ToString(tier.Quality) +
                                                "' is configured more than once.");
        }
    }
    // Runs after the loop above because a gap shows only once all tiers are in. It lets GetTier
    // treat a miss as a bad argument.
    for (ItemQuality quality : AllItemQualities) {
        if (!tiers_.contains(quality)) {
            throw Engine::InvalidOperationError(name + ": quality '" + ToString(quality) + "' is not configured.");
        }
    }
}

const ItemQualityTierConfig& ItemQualityService::GetTier(ItemQuality quality) const {
    const auto found = tiers_.find(quality);
    if (found == tiers_.end()) {
        throw Engine::ArgumentOutOfRangeError("Quality " + std::to_string(static_cast<int>(quality)) +
                                              " is not configured.");
    }
    return found->second;
}

ItemQuality ItemQualityService::Upgrade(ItemQuality quality, int tierIncrease) const {
    // The sum is made in 64 bits so a huge increase cannot overflow before the clamp: Common plus
    // 1000 ends at Epic. A negative increase counts as 0, so this never lowers a quality within
    // the range.
    const std::int64_t raised = static_cast<std::int64_t>(quality) + std::max(0, tierIncrease);
    return static_cast<ItemQuality>(std::clamp<std::int64_t>(raised, static_cast<int>(ItemQuality::Common),
                                                             static_cast<int>(ItemQuality::Epic)));
}

ItemQuality ItemQualityService::GetHighest(ItemQuality first, ItemQuality second) const {
    // The higher enumeration value wins; equal qualities return the first.
    return static_cast<int>(first) >= static_cast<int>(second) ? first : second;
}

bool ItemQualityService::SupportsQuality(const InventoryItemConfig* item) const {
    // Qualified because the bare name would find this member function and not the free function.
    return Runtime::Inventory::SupportsQuality(item);
}

} // namespace Runtime::Inventory
