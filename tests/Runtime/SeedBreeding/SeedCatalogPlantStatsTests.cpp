/*
 * Checks the attack and health figures that SeedCatalogPlantStats::From works out from a catalogue
 * entry and an optional quality tier. The fixture registers the config types and plant templates
 * and loads the quality balance, so most figures come from real plant assets. The tests put plant
 * configs into entries made by MakeSpecies and compare the results field by field or as whole
 * values. The later ones cover the range cap, absent inputs and the largest health in a catalogue,
 * which never falls below 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BreedingFixtures.h"
#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/Templates/Defenders.h"
#include "Engine/Host.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/SeedBreeding/SeedCatalogPlantStats.h"
#include "Support/ConfigAssets.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Config::Inventory::Item::PlantItemConfig;
using Runtime::SeedBreeding::SeedCatalogPlantStats;
using namespace BreedingFixtures;

class SeedCatalogPlantStatsTest : public ::testing::Test, protected TestSupport::ConfigAssetFiles {
protected:
    // The order matters: config types are registered before the balance is loaded, and the
    // defender templates are in place before a test loads a plant config.
    SeedCatalogPlantStatsTest() {
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        registry.Register<Runtime::Plants::Growing::PlantGrowthRecipeConfig>("PlantGrowthRecipeConfig");
        // The lookup goes through this at call time, so it also finds templates registered after
        // the resources were built.
        resources = Resources(Engine::ContentResources::DefaultRoot(),
                              [this](const std::string& name) { return templates.Find(name); });
        Content::RegisterDefenderTemplates(templates, *resources);
        balance = resources->Load<Config::Inventory::Item::ItemQualityBalanceConfig>("Items/ItemQualityBalance");
        qualities = std::make_unique<Runtime::Inventory::ItemQualityService>(balance.get());
    }

    // Template prototypes are built in the running host.
    Engine::Host host;
    // Declared before resources, whose lookup lambda reads it, so it is destroyed after them.
    Engine::TemplateLibrary templates;
    std::unique_ptr<Engine::ContentResources> resources;
    // Keeps the balance alive for qualities, which is given only the raw pointer.
    std::shared_ptr<const Config::Inventory::Item::ItemQualityBalanceConfig> balance;
    std::unique_ptr<Runtime::Inventory::ItemQualityService> qualities;
};

// The pea shooter's template: 1 damage a second, 20 health; the balance's tier multipliers.
TEST_F(SeedCatalogPlantStatsTest, TheGamesPeaShooterAtEachTier) {
    Species pea = MakeSpecies("pea");
    pea.Entry->Plant = resources->Load<PlantItemConfig>("Items/Plants/PeaShooter");
    struct Case {
        ItemQuality quality;
        float damage, intervalMs, range, health;
    };
    // Health is 20 * 1.25 = 25 for Rare and 20 * 1.5 = 30 for Epic. A speed multiplier divides the
    // interval, so 1.1 turns 1000 ms into about 909 ms.
    const Case cases[] = {
        {ItemQuality::Common, 1.0f, 1000.0f, 7.0f, 20.0f},
        {ItemQuality::Rare, 1.2f, 1000.0f / 1.1f, 7.0f, 25.0f},
        // 7 cells times 1.1 is capped at 7.
        {ItemQuality::Epic, 1.45f, 1000.0f / 1.2f, 7.0f, 30.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Config::Inventory::Item::ToString(c.quality));
        const auto stats = SeedCatalogPlantStats::From(pea.Entry.get(), &qualities->GetTier(c.quality));
        EXPECT_TRUE(stats.CanAttack());
        EXPECT_FLOAT_EQ(stats.Damage(), c.damage);
        EXPECT_FLOAT_EQ(stats.AttackIntervalMilliseconds(), c.intervalMs);
        EXPECT_FLOAT_EQ(stats.RangeCells(), c.range);
        EXPECT_FLOAT_EQ(stats.Health(), c.health);
    }
    // A range set on the entry replaces the template's 7. From 5 the Epic multiplier stays below
    // the cap and becomes visible: 5 * 1.1 = 5.5.
    pea.Entry->RangeCells = 5;
    EXPECT_FLOAT_EQ(SeedCatalogPlantStats::From(pea.Entry.get(), &qualities->GetTier(ItemQuality::Epic)).RangeCells(),
                    5.5f);
    // Without a tier no quality multiplier applies, so the base figures come back with the entry's
    // range.
    EXPECT_EQ(SeedCatalogPlantStats::From(pea.Entry.get()), SeedCatalogPlantStats(true, 1.0f, 1000.0f, 5.0f, 20.0f));
}

TEST_F(SeedCatalogPlantStatsTest, APlantWithoutAttackPowerHasOnlyHealthAndRangeIsCappedAtSeven) {
    const Engine::Template& wall = templates.Register("Test/Wall", [](Engine::GameObject& root) {
        root.AddComponent<Runtime::Plants::Core::BasePlant>().MaxHealth = 40.0f;
    });
    Species wallSpecies = MakeSpecies("wall", &wall);
    // The plant's own modifier applies without a tier too: 40 * 0.5 = 20.
    wallSpecies.Plant->StatModifiers.HealthMultiplier = 0.5f;
    EXPECT_EQ(SeedCatalogPlantStats::From(wallSpecies.Entry.get()), SeedCatalogPlantStats(false, 0, 0, 0, 20.0f));

    Species pea = MakeSpecies("pea");
    // The config is copied so that the multiplier changed below stays out of the object the
    // resources handed over.
    pea.Entry->Plant = std::make_shared<PlantItemConfig>(*resources->Load<PlantItemConfig>("Items/Plants/PeaShooter"));
    const_cast<PlantItemConfig&>(*pea.Entry->Plant).StatModifiers.RangeMultiplier = 1.9f;
    pea.Entry->RangeCells = 5;
    EXPECT_FLOAT_EQ(SeedCatalogPlantStats::From(pea.Entry.get()).RangeCells(), 7.0f) << "9.5 cells are shown as 7";
}

TEST_F(SeedCatalogPlantStatsTest, MissingPiecesGiveZeroFiguresAndTheConstructorClamps) {
    const SeedCatalogPlantStats none;
    EXPECT_EQ(SeedCatalogPlantStats::From(nullptr), none);
    Species bare = MakeSpecies("bare");
    EXPECT_EQ(SeedCatalogPlantStats::From(bare.Entry.get()), none) << "no template";
    bare.Entry->Plant = nullptr;
    EXPECT_EQ(SeedCatalogPlantStats::From(bare.Entry.get()), none);
    // Negative figures become 0 and the range of 12 is cut to 7; the attack flag is kept.
    const SeedCatalogPlantStats clamped(true, -1.0f, -5.0f, 12.0f, -3.0f);
    EXPECT_EQ(clamped, SeedCatalogPlantStats(true, 0, 0, 7.0f, 0));
}

TEST_F(SeedCatalogPlantStatsTest, CatalogueMaximumHealthIsTheLargestPlantHealthAtLeastOne) {
    EXPECT_FLOAT_EQ(SeedCatalogPlantStats::GetCatalogMaximumHealth(nullptr), 1.0f);
    auto catalog = MakeCatalog();
    EXPECT_FLOAT_EQ(SeedCatalogPlantStats::GetCatalogMaximumHealth(catalog.get()), 1.0f);
    Species pea = MakeSpecies("pea");
    pea.Entry->Plant = resources->Load<PlantItemConfig>("Items/Plants/PeaShooter");
    Species melon = MakeSpecies("melon");
    melon.Entry->Plant = resources->Load<PlantItemConfig>("Items/Plants/Watermelon");
    // The null entry in the middle must be skipped without ending the search, since the largest
    // health comes after it.
    catalog->CatalogEntries =
        Config::SeedBreeding::SeedBreedingCatalogConfig::EntryList{pea.Entry, nullptr, melon.Entry};
    EXPECT_FLOAT_EQ(SeedCatalogPlantStats::GetCatalogMaximumHealth(catalog.get()), 30.0f);
    // The tier scales the maximum as it does a single plant: 30 * 1.5 = 45.
    EXPECT_FLOAT_EQ(
        SeedCatalogPlantStats::GetCatalogMaximumHealth(catalog.get(), &qualities->GetTier(ItemQuality::Epic)), 45.0f);
}

} // namespace
