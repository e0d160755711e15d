/*
 * Loads a seed breeding catalogue from JSON files on disk and checks both the values that come out
 * and the message of a load that fails. The fixture's constructor registers the config types and
 * writes a shared set of items, growth recipe, entries and cross recipes. Each catalogue test then
 * passes its own catalogue text to Load or LoadError, which write it beside those files and
 * resolve its references by asset name. Some of the shared files are deliberately faulty, and they
 * cause no failure until a catalogue refers to them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Config/SeedBreeding/SeedBreedingConfigTypes.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Support/ConfigAssets.h"

namespace {

using Config::SeedBreeding::SeedBreedingCatalogConfig;
using Config::SeedBreeding::SeedCrossRecipeConfig;

// Asset files written for the test: two seeds, a culture, a plant with its growth recipe.
class SeedBreedingCatalogLoadTest : public ::testing::Test, protected TestSupport::ConfigAssetFiles {
protected:
    // Registration comes first because the "$type" names in the files below are looked up in this
    // registry when a load runs. Writing the files only puts text on disk, so a bad asset does not
    // fail here.
    SeedBreedingCatalogLoadTest() {
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        Config::SeedBreeding::RegisterSeedBreedingConfigTypes(registry);
        registry.Register<Runtime::Plants::Growing::PlantGrowthRecipeConfig>("PlantGrowthRecipeConfig");
        // Builds a stackable item of up to 20 per stack. The asset name and the Id differ on
        // purpose: references in JSON use "Items/PeaSeed", while messages such as the cycle error
        // use "pea_seed".
        const auto item = [&](const std::string& name, const std::string& id, const char* type) {
            folder.Write(name + ".json", R"({"$type": "InventoryItemConfig", "Id": ")" + id + R"(", "ItemType": ")" +
                                             type + R"(", "Stackable": true, "MaxStack": 20})");
        };
        item("Items/PeaSeed", "pea_seed", "Seed");
        item("Items/FrostSeed", "frost_seed", "Seed");
        item("Items/Culture", "culture", "MutationMaterial");
        folder.Write("Items/Frost.json", R"({"$type": "PlantItemConfig", "Id": "frost", "ItemType": "Plant"})");
        folder.Write("Items/Soil.json", R"({"$type": "InventoryItemConfig", "Id": "soil", "ItemType": "Resource"})");
        folder.Write("Growing/Frost.json", R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil",
            "SeedItem": "Items/FrostSeed", "GrownPlantItem": "Items/Frost"})");
        // The entry agrees with the growth recipe above: both name the FrostSeed item and the
        // Frost plant.
        folder.Write("Entries/Frost.json", R"({"$type": "SeedCatalogEntryConfig", "Seed": "Items/FrostSeed",
            "Plant": "Items/Frost", "GrowthRecipe": "Growing/Frost", "RangeCells": 6, "FeatureDescription": "Холод"})");
        // The amount of 0 is there to be raised at load, and the six hours give the duration check
        // a value that differs from the default of four.
        folder.Write("Recipes/PeaFrost.json", R"({"$type": "SeedCrossRecipeConfig", "Id": "pea_frost",
            "BaseSeed": "Items/PeaSeed", "GeneticMaterial": "Items/Culture", "ResultSeed": "Items/FrostSeed",
            "ResultAmount": 0, "Duration": {"Mode": "GameTime", "Unit": "Hours", "Value": 6}})");
        // Reverses PeaFrost: pea gives frost there and frost gives pea here, so a catalogue
        // listing both contains a cycle. The explicit null and the absent Duration are what the
        // defaults test reads.
        folder.Write("Recipes/FrostPea.json", R"({"$type": "SeedCrossRecipeConfig", "Id": "frost_pea",
            "BaseSeed": "Items/FrostSeed", "GeneticMaterial": "Items/Culture", "ResultSeed": "Items/PeaSeed",
            "PreviousSaveIds": null})");
        folder.Write("Recipes/NoBase.json", R"({"$type": "SeedCrossRecipeConfig", "Id": "no_base",
            "GeneticMaterial": "Items/Culture", "ResultSeed": "Items/PeaSeed"})");
        folder.Write("Entries/NoPlant.json", R"({"$type": "SeedCatalogEntryConfig", "Seed": "Items/PeaSeed"})");
    }

    // Overwrites the same catalogue file on each call, which is why the expected errors all begin
    // with "Catalog".
    std::shared_ptr<const SeedBreedingCatalogConfig> Load(const std::string& json) {
        folder.Write("SeedBreeding/Catalog.json", json);
        return Resources()->Load<SeedBreedingCatalogConfig>("SeedBreeding/Catalog");
    }
    // Runs the load for its failure and hands back the error text, so a case can compare the whole
    // message.
    std::string LoadError(const std::string& json) {
        return TestSupport::ConfigLoadError([&] { Load(json); });
    }
};

TEST_F(SeedBreedingCatalogLoadTest, TheCatalogueLoadsWithItsClampsApplied) {
    const auto catalog = Load(R"({"$type": "SeedBreedingCatalogConfig", "ProcessUnlockPrices": [0, 300],
        "InitiallyDiscoveredSeeds": ["Items/PeaSeed", null], "CatalogEntries": ["Entries/Frost"],
        "Recipes": ["Recipes/PeaFrost"], "NoResultDuration": {"Mode": "GameTime", "Unit": "Hours", "Value": 3}})");
    EXPECT_EQ(catalog->ProcessUnlockPrices, (std::vector<int>{0, 300}));
    // The null seed keeps its place in the list instead of being dropped, so the size is 2. The
    // assertion must stop the test on a shorter list, because the next line reads index 1.
    ASSERT_EQ(catalog->InitiallyDiscoveredSeeds.size(), 2u);
    EXPECT_EQ(catalog->InitiallyDiscoveredSeeds[1], nullptr);
    ASSERT_EQ(catalog->Recipes.size(), 1u);
    const SeedCrossRecipeConfig& recipe = *catalog->Recipes[0];
    EXPECT_EQ(recipe.ResultAmount, 1) << "a result of 0 is raised to 1 at load";
    // The argument is the length of a game day in real seconds. Six of 24 hours in a 240-second
    // day are 240 * 6 / 24 = 60 seconds, and the three hours below give 30.
    EXPECT_FLOAT_EQ(recipe.Duration.ToProgressionSeconds(240.0f), 60.0f);
    EXPECT_FLOAT_EQ(catalog->NoResultDuration.ToProgressionSeconds(240.0f), 30.0f);
    ASSERT_EQ(catalog->CatalogEntries->size(), 1u);
    EXPECT_EQ((*catalog->CatalogEntries)[0]->RangeCells, 6);
    // The entry's JSON holds no DamageRating, so this 3 comes from the config type and not from
    // the file.
    EXPECT_EQ((*catalog->CatalogEntries)[0]->DamageRating, 3);
    // Compares addresses: the lookup by Id must return the very object held in Recipes, not an
    // equal copy.
    EXPECT_EQ(catalog->FindRecipe(std::string("pea_frost")), &recipe);
}

TEST_F(SeedBreedingCatalogLoadTest, ARecipeWithoutPreviousIdsGetsAnEmptyListAndDefaults) {
    // Loads the recipe by itself, without a catalogue, so the checks across recipes play no part.
    Engine::ContentResources resources(fileSystem, folder.Path(), registry);
    const auto recipe = resources.Load<SeedCrossRecipeConfig>("Recipes/FrostPea");
    ASSERT_TRUE(recipe->PreviousSaveIds.has_value());
    EXPECT_TRUE(recipe->PreviousSaveIds->empty());
    // Four hours of a 240-second day: 240 * 4 / 24 = 40.
    EXPECT_FLOAT_EQ(recipe->Duration.ToProgressionSeconds(240.0f), 40.0f) << "4 game hours by default";
}

TEST_F(SeedBreedingCatalogLoadTest, ABrokenCatalogueStopsTheLoadNamingTheCatalogueFirst) {
    struct Case {
        const char* problem;
        std::string json;
        std::string message;
    };
    // Each message starts with the catalogue and then, where the fault lies in a referenced asset,
    // names that asset: "Catalog: NoPlant: ...". The cycle case uses two recipes that each load on
    // their own, so it fails through their combination.
    const std::vector<Case> cases = {
        {"entries null", R"({"$type": "SeedBreedingCatalogConfig", "CatalogEntries": null})",
         "Catalog: catalog entries array is missing."},
        {"entry fault", R"({"$type": "SeedBreedingCatalogConfig", "CatalogEntries": ["Entries/NoPlant"]})",
         "Catalog: NoPlant: plant and growth recipe are required."},
        {"recipe fault", R"({"$type": "SeedBreedingCatalogConfig", "Recipes": ["Recipes/NoBase"]})",
         "Catalog: NoBase: base input must be a seed."},
        {"empty recipe", R"({"$type": "SeedBreedingCatalogConfig", "Recipes": [null]})",
         "Catalog: recipe 0 is missing."},
        {"cycle", R"({"$type": "SeedBreedingCatalogConfig", "Recipes": ["Recipes/PeaFrost", "Recipes/FrostPea"]})",
         "Catalog: breeding recipes contain a cycle at 'pea_seed'."},
        {"price not a number", R"({"$type": "SeedBreedingCatalogConfig", "ProcessUnlockPrices": [0, "lots"]})",
         "Catalog: every entry of ProcessUnlockPrices must be a whole number"},
    };
    for (const Case& c : cases) EXPECT_EQ(LoadError(c.json), c.message) << c.problem;
}

} // namespace
