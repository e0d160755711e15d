/*
 * Checks that the quality service validates its balance asset on construction and then answers
 * questions about quality tiers. The asset must hold each quality exactly once; otherwise the
 * constructor throws an error whose text names the asset and the first problem found. Small
 * helpers build tiers and assets in code and turn a construction failure into a string that can be
 * compared. The remaining tests use a complete asset for lookups, upgrades and the check whether
 * an item carries a quality.
 */
#include <gtest/gtest.h>

#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Engine/Core/Errors.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::ItemQualityBalanceConfig;
using Config::Inventory::Item::ItemQualityTierConfig;
using Config::Inventory::Item::ItemType;
using Runtime::Inventory::ItemQualityService;

// The damage value doubles as a marker by which the lookup test tells tiers apart.
ItemQualityTierConfig Tier(ItemQuality quality, float damage = 1.0f) {
    ItemQualityTierConfig tier;
    tier.Quality = quality;
    tier.DisplayName = "tier";
    tier.DamageMultiplier = damage;
    return tier;
}

// Entries are optional so that a test can put a gap in the list. Of the name set here, the
// expected messages show just the last part, "QualityBalance".
ItemQualityBalanceConfig Balance(std::vector<std::optional<ItemQualityTierConfig>> tiers) {
    ItemQualityBalanceConfig config;
    config.SetName("Items/Qualities/QualityBalance");
    config.Tiers = std::move(tiers);
    return config;
}

// Catches one error type on purpose: any other exception leaves the helper and fails the test, and
// a successful construction returns a text that matches no expected message.
std::string ConstructionError(const ItemQualityBalanceConfig& config) {
    try {
        ItemQualityService service(&config);
    } catch (const Engine::InvalidOperationError& error) {
        return error.what();
    }
    return "(no error)";
}

TEST(ItemQualityService, ServesTheConfiguredTiers) {
    // Listed out of order, so a lookup by position in the list would return the wrong tier.
    const auto config = Balance({Tier(ItemQuality::Epic, 2.0f), Tier(ItemQuality::Common, 1.0f),
                                 Tier(ItemQuality::Rare, 1.5f)});
    const ItemQualityService service(&config);
    EXPECT_FLOAT_EQ(service.GetTier(ItemQuality::Common).DamageMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(service.GetTier(ItemQuality::Rare).DamageMultiplier, 1.5f);
    EXPECT_FLOAT_EQ(service.GetTier(ItemQuality::Epic).DamageMultiplier, 2.0f);
    EXPECT_THROW(service.GetTier(static_cast<ItemQuality>(7)), Engine::ArgumentOutOfRangeError);
}

TEST(ItemQualityService, RefusesIncompleteAssetsNamingTheAsset) {
    struct Case {
        const char* Name;
        std::vector<std::optional<ItemQualityTierConfig>> Tiers;
        std::string Message;
    };
    // Two Common entries also leave Rare and Epic out, yet the duplicate is what gets reported.
    // Entry numbers count from 0, so the gap in second place is tier 1.
    const std::vector<Case> cases{
        {"rare missing", {Tier(ItemQuality::Common), Tier(ItemQuality::Epic)},
         "QualityBalance: quality 'Rare' is not configured."},
        {"duplicate reported before missing", {Tier(ItemQuality::Common), Tier(ItemQuality::Common)},
         "QualityBalance: quality 'Common' is configured more than once."},
        {"null entry", {Tier(ItemQuality::Common), std::nullopt, Tier(ItemQuality::Epic)},
         "QualityBalance: quality tier 1 is missing."},
        {"empty", {}, "QualityBalance: quality 'Common' is not configured."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ConstructionError(Balance(c.Tiers)), c.Message) << c.Name;
    }

    auto noTiers = Balance({});
    // A list that is absent differs from an empty one and has its own message; the empty list
    // above is reported as missing Common.
    noTiers.Tiers.reset();
    EXPECT_EQ(ConstructionError(noTiers), "QualityBalance: quality tiers are missing.");

    try {
        ItemQualityService service(nullptr);
        FAIL() << "a null asset must be refused";
    } catch (const Engine::ArgumentNullError& error) {
        EXPECT_EQ(error.Parameter, "config");
    }
}

TEST(ItemQualityService, UpgradeHighestAndSupport) {
    const auto config = Balance({Tier(ItemQuality::Common), Tier(ItemQuality::Rare), Tier(ItemQuality::Epic)});
    const ItemQualityService service(&config);

    // Upgrades stop at the top, so Rare plus 5 steps gives Epic, as does the largest int from
    // Common. A negative step count leaves the quality as it is and does not lower it.
    EXPECT_EQ(service.Upgrade(ItemQuality::Rare, 5), ItemQuality::Epic);
    EXPECT_EQ(service.Upgrade(ItemQuality::Rare, -3), ItemQuality::Rare);
    EXPECT_EQ(service.Upgrade(ItemQuality::Common, 1), ItemQuality::Rare);
    EXPECT_EQ(service.Upgrade(ItemQuality::Common, std::numeric_limits<int>::max()), ItemQuality::Epic);
    EXPECT_EQ(service.GetHighest(ItemQuality::Epic, ItemQuality::Rare), ItemQuality::Epic);
    EXPECT_EQ(service.GetHighest(ItemQuality::Common, ItemQuality::Rare), ItemQuality::Rare);

    InventoryItemConfig seed, soil;
    seed.ItemType = ItemType::Seed;
    soil.ItemType = ItemType::Resource;
    // The answer depends on the item's type, and a null item gives false, not an error.
    EXPECT_TRUE(service.SupportsQuality(&seed));
    EXPECT_FALSE(service.SupportsQuality(&soil));
    EXPECT_FALSE(service.SupportsQuality(nullptr));
}

} // namespace
