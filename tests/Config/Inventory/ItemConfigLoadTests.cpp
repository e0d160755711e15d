/*
 * Checks that item, quality and plant growth assets load into the right config classes with usable
 * values. One group of tests walks the game's own content folder, the other writes small JSON
 * files and looks at the clamps, fallbacks and error messages they produce. Loading goes through a
 * resource object that looks templates up by name in the fixture's library, so a template must be
 * registered before an asset naming it is loaded. The tests on kinds use plain objects and need no
 * loading.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/Inventory/Item/GrassCutterInventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Config/Inventory/Item/ShovelItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Resources/ContentResources.h"
#include "Engine/Scene/Template.h"
#include "Content/Templates/Defenders.h"
#include "Content/Templates/PlantPots.h"
#include "Runtime/Plants/Growing/PlantGrowthRecipeConfig.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Support/ConfigAssets.h"

namespace {

using namespace Config::Inventory::Item;

using TestSupport::GameSprites;

class ItemAssetsTest : public ::testing::Test, protected TestSupport::ConfigAssetFiles {
protected:
    // The growth recipe type is registered here by its $type name, next to the inventory types,
    // because some tests load recipes with the same registry.
    ItemAssetsTest() {
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        registry.Register<Runtime::Plants::Growing::PlantGrowthRecipeConfig>("PlantGrowthRecipeConfig");
    }

    // The game's content folder with its defender and pot templates, item icons resolving
    // to the game's sprites.
    std::unique_ptr<Engine::ContentResources> GameResources() {
        // The two objects need each other: registering templates takes the resources, and loading
        // assets takes the templates. The lookup reads the library when it is called, so templates
        // registered after this line are still found. It captures the fixture, which must outlive
        // the returned object.
        auto resources = Resources(Engine::ContentResources::DefaultRoot(),
                                   [this](const std::string& name) { return templates.Find(name); });
        Content::RegisterDefenderTemplates(templates, *resources);
        Content::RegisterPlantPotTemplates(templates, *resources);
        return resources;
    }

    // Template prototypes are built in the running host.
    Engine::Host host;
    // Declared after the host, so it is built after it and destroyed before it.
    Engine::TemplateLibrary templates;
};

// ---- The game's own content ----

TEST_F(ItemAssetsTest, EveryItemAssetOfTheGameLoadsWithAnIconThatResolves) {
    auto game = GameResources();
    Engine::ContentResources& resources = *game;
    const std::filesystem::path root = resources.Root();
    // Counts loaded files so that a folder without any JSON fails the test instead of passing it
    // with nothing checked.
    int loaded = 0;
    for (const char* kind : {"Items", "Growing"}) {
        // The walk enters subfolders, and a missing folder makes the iterator throw, which also
        // fails the test.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / kind)) {
            if (entry.path().extension() != ".json") continue;
            // Turns a file path into an asset name: Items/Tools/GrassCutter.json under the root
            // gives Items/Tools/GrassCutter. generic_string keeps forward slashes on every
            // platform.
            auto name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
            std::shared_ptr<const Engine::ConfigAsset> asset;
            // If the load throws, asset stays null, the cast below gives null too, and the walk
            // goes on to the next file. One run can thus report several broken assets.
            EXPECT_NO_THROW(asset = resources.LoadAsset(name)) << name;
            if (const auto* item = dynamic_cast<const ItemConfig*>(asset.get())) {
                // Stops the whole test, as the next line reads through the icon.
                ASSERT_NE(item->Icon, nullptr) << name << " has no icon";
                // Ties the icon to the asset's own name, so renaming an item file also means
                // renaming its sprite.
                EXPECT_EQ(item->Icon->Name(), "Icons/" + item->AssetName()) << name;
            }
            ++loaded;
        }
    }
    EXPECT_GT(loaded, 0);
}

TEST_F(ItemAssetsTest, TheGamesItemsAreTheirKinds) {
    auto game = GameResources();
    Engine::ContentResources& resources = *game;

    // The items are loaded through the common base type, so the class checks below test what $type
    // in the file chose, not what the caller asked for.
    const auto shovel = resources.Load<InventoryItemConfig>("Items/Tools/GardenShovel");
    EXPECT_TRUE(IsExactly<ShovelItemConfig>(shovel.get()));
    EXPECT_EQ(shovel->RuntimeId(), "garden_shovel");
    EXPECT_EQ(shovel->MaxStack, 1);

    const auto mower = resources.Load<InventoryItemConfig>("Items/Tools/GrassCutter");
    EXPECT_TRUE(IsExactly<GrassCutterInventoryItemConfig>(mower.get()));
    EXPECT_EQ(mower->RuntimeId(), "grass_cutter");

    // AsKind also accepts subclasses, so a plant may move to a more special class without failing
    // here, while the shovel and mower above must keep their exact class.
    for (const char* name : {"Items/Plants/PeaShooter", "Items/Plants/FrostPeaShooter", "Items/Plants/Watermelon",
                             "Items/Plants/GustMushroom"}) {
        const auto plant = resources.Load<InventoryItemConfig>(name);
        EXPECT_NE(AsKind<PlantItemConfig>(plant.get()), nullptr) << name;
        EXPECT_EQ(plant->ItemType, ItemType::Plant) << name;
    }
    EXPECT_EQ(resources.Load<InventoryItemConfig>("Items/Plants/PeaShooter")->RuntimeId(), "pea_shooter");

    for (const char* name : {"Items/Corpses/ZombieCorpse", "Items/Corpses/CrawlerCorpse"}) {
        EXPECT_EQ(resources.Load<InventoryItemConfig>(name)->ItemType, ItemType::Corpse) << name;
    }
}

TEST_F(ItemAssetsTest, TheQualityBalanceBuildsTheServiceWithThreeNamedTiers) {
    // Built without a template lookup, unlike GameResources().
    Engine::ContentResources resources(fileSystem, Engine::ContentResources::DefaultRoot(), registry);
    const auto balance = resources.Load<ItemQualityBalanceConfig>("Items/ItemQualityBalance");
    // The service is given a raw pointer, and balance is declared first so that it outlives the
    // service.
    const Runtime::Inventory::ItemQualityService service(balance.get());
    EXPECT_EQ(service.GetTier(ItemQuality::Common).DisplayName, "Обычное");
    EXPECT_EQ(service.GetTier(ItemQuality::Rare).DisplayName, "Редкое");
    EXPECT_EQ(service.GetTier(ItemQuality::Epic).DisplayName, "Эпическое");
    // Common is pinned to 1, which leaves its damage unchanged. Rare and Epic are compared with
    // each other, so their numbers can be tuned as long as Epic stays stronger.
    EXPECT_FLOAT_EQ(service.GetTier(ItemQuality::Common).DamageMultiplier, 1.0f);
    EXPECT_GT(service.GetTier(ItemQuality::Epic).DamageMultiplier, service.GetTier(ItemQuality::Rare).DamageMultiplier);
    EXPECT_NE(service.GetTier(ItemQuality::Rare).Color, service.GetTier(ItemQuality::Epic).Color);
}

// ---- Loading rules, on assets written for the test ----

class ItemAssetFilesTest : public ItemAssetsTest {
protected:
    // The factory adds nothing to its object, so the template is found by name but has no
    // BasePlant. The case for a template without a plant depends on this.
    ItemAssetFilesTest() { templates.Register("Plants/Bare", [](Engine::GameObject&) {}); }

    // The resource object lives just for the return statement, and the returned pointer keeps the
    // asset alive after it. Callers get the base type and cast it to the class they expect.
    std::shared_ptr<const Engine::ConfigAsset> Load(const std::string& name, const std::string& json) {
        folder.Write(name + ".json", json);
        return Resources(folder.Path(), [this](const std::string& n) { return templates.Find(n); })->LoadAsset(name);
    }
    std::string LoadError(const std::string& name, const std::string& json) {
        return TestSupport::ConfigLoadError([&] { Load(name, json); });
    }
};

TEST_F(ItemAssetFilesTest, BadItemAssetsStopTheLoadNamingTheAsset) {
    struct Case {
        const char* Problem;
        std::string Json;
        std::string Expected; // a part of the message after "<Name>: "
    };
    // A wrong value is refused here where no clamp applies: MaxStack -5 is an error, while
    // MaxStack 0 is raised to 1 in ClampsApplyAtLoad. An item type can be wrong as a name or as a
    // number, and each form has its own message.
    const std::vector<Case> cases{
        {"unknown type", R"({"$type": "MagicBeanConfig", "Id": "bean"})", "unknown asset type 'MagicBeanConfig'"},
        {"missing id", R"({"$type": "InventoryItemConfig", "DisplayName": "x"})", "field 'Id' is missing"},
        {"negative amount", R"({"$type": "InventoryItemConfig", "Id": "x", "Stackable": true, "MaxStack": -5})",
         "MaxStack must not be negative"},
        {"unknown item type", R"({"$type": "InventoryItemConfig", "Id": "x", "ItemType": "Weapon"})",
         "unknown ItemType 'Weapon'"},
        {"item type out of range", R"({"$type": "InventoryItemConfig", "Id": "x", "ItemType": 8})",
         "unknown ItemType 8"},
        {"wrong field type", R"({"$type": "PlantItemConfig", "Id": "x", "Stackable": "yes"})", "'Stackable'"},
        {"unknown template", R"({"$type": "PlantItemConfig", "Id": "x", "PlantTemplate": "Plants/Nope"})",
         "Plants/Nope"},
        {"template without a plant", R"({"$type": "PlantItemConfig", "Id": "x", "PlantTemplate": "Plants/Bare"})",
         "plant template 'Plants/Bare' has no BasePlant"},
        {"unknown quality", R"({"$type": "ItemQualityBalanceConfig", "Tiers": [{"Quality": 3}]})",
         "quality tier 0 has the unknown quality 3"},
        {"pot item without a template", R"({"$type": "PlaceablePotItemConfig", "Id": "pot"})",
         "a placeable pot needs a PotTemplate"},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so the name in the message stays the same and one
        // prefix check serves the whole table.
        const std::string message = LoadError("Items/Broken", c.Json);
        EXPECT_TRUE(message.rfind("Items/Broken: ", 0) == 0 || message.rfind("Broken: ", 0) == 0)
            << c.Problem << ": " << message;
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Problem << ": " << message;
    }
}

// Every growth recipe of the game names its three items and a template per stage; the
// first defender grows in a game day and none takes more than two.
TEST_F(ItemAssetsTest, EveryGrowthRecipeNamesItsItemsAndGrowsWithinTwoDays) {
    auto game = GameResources();
    for (const char* name : Content::GrowthRecipeNames) {
        const auto recipe = game->Load<Runtime::Plants::Growing::PlantGrowthRecipeConfig>(name);
        // The null check comes first because the lines below read through the recipe.
        ASSERT_NE(recipe, nullptr) << name;
        EXPECT_EQ(recipe->SoilItem->RuntimeId(), "fertile_soil") << name;
        // Seed and plant are tied by their ids: a plant with the id pea_shooter needs a seed with
        // the id pea_shooter_seed.
        EXPECT_EQ(recipe->SeedItem->RuntimeId(), recipe->GrownPlantItem->RuntimeId() + "_seed") << name;
        EXPECT_EQ(recipe->StageTemplates.size(), static_cast<std::size_t>(recipe->StageCount())) << name;
        // With a day of 1200 seconds, dividing the total by 1200 gives days: 1800 seconds would be
        // 1.5. The lower bound is just under one day, so a one-day recipe passes the strict
        // comparison.
        const float days = recipe->GetTotalDuration(1200.0f) / 1200.0f;
        EXPECT_GT(days, 0.9f) << name;
        EXPECT_LE(days, 2.0f) << name;
    }
    // The first name in GrowthRecipeNames must be the one-day recipe, so the order of that list
    // matters.
    EXPECT_FLOAT_EQ(game->Load<Runtime::Plants::Growing::PlantGrowthRecipeConfig>(Content::GrowthRecipeNames[0])
                        ->GetTotalDuration(1200.0f),
                    1200.0f);
}

TEST_F(ItemAssetFilesTest, BadRecipesStopTheLoadNamingTheRecipe) {
    // These items are sound, so each case below fails for its own fault and not for a broken
    // reference.
    folder.Write("Items/Soil.json", R"({"$type": "InventoryItemConfig", "Id": "soil"})");
    folder.Write("Items/Seed.json", R"({"$type": "InventoryItemConfig", "Id": "seed"})");
    folder.Write("Items/Plant.json", R"({"$type": "PlantItemConfig", "Id": "plant"})");
    // Registered so that the list with Stage and Nope fails at its second name. An empty factory
    // is enough, since Fine below loads with this template.
    templates.Register("Stage", [](Engine::GameObject&) {});
    struct Case {
        const char* Problem;
        std::string Json;
        std::string Expected;
    };
    // The first three cases each leave out one of the three required items and name the other two.
    // The last gives a bare number where a duration object is expected.
    const std::vector<Case> cases{
        {"no grown plant", R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil", "SeedItem": "Items/Seed"})",
         "the recipe needs a GrownPlantItem"},
        {"no soil", R"({"$type": "PlantGrowthRecipeConfig", "SeedItem": "Items/Seed", "GrownPlantItem": "Items/Plant"})",
         "the recipe needs a SoilItem"},
        {"no seed", R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil", "GrownPlantItem": "Items/Plant"})",
         "the recipe needs a SeedItem"},
        {"unknown stage template",
         R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil", "SeedItem": "Items/Seed",
             "GrownPlantItem": "Items/Plant", "StageTemplates": ["Stage", "Nope"]})",
         "unknown template 'Nope'"},
        {"bad duration",
         R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil", "SeedItem": "Items/Seed",
             "GrownPlantItem": "Items/Plant", "StageDurations": [3]})",
         "a duration must be an object"},
    };
    for (const auto& c : cases) {
        const std::string message = LoadError("Growing/Broken", c.Json);
        EXPECT_TRUE(message.rfind("Growing/Broken: ", 0) == 0 || message.rfind("Broken: ", 0) == 0)
            << c.Problem << ": " << message;
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Problem << ": " << message;
    }
    // One template is given but StageCount() is 3, so the stage count does not come from the
    // template list and the load accepts the difference. Equal counts are checked just for the
    // game's own recipes, in the test above.
    const auto fine = std::dynamic_pointer_cast<const Runtime::Plants::Growing::PlantGrowthRecipeConfig>(
        Load("Growing/Fine", R"({"$type": "PlantGrowthRecipeConfig", "SoilItem": "Items/Soil", "SeedItem": "Items/Seed",
                                 "GrownPlantItem": "Items/Plant", "StageTemplates": ["Stage"]})"));
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->StageCount(), 3) << "three stages of 8 hours unless the asset says otherwise";
}

// Numbers are moved to a bound instead of stopping the load: a reduction of 0 hours becomes 0.1, a
// chance of 1.5 becomes 1, and a damage multiplier of -3 becomes 0.01, so it stays above zero.
TEST_F(ItemAssetFilesTest, ClampsApplyAtLoad) {
    const auto stackable = std::dynamic_pointer_cast<const InventoryItemConfig>(
        Load("A", R"({"$type": "InventoryItemConfig", "Id": "a", "Stackable": true, "MaxStack": 0})"));
    EXPECT_EQ(stackable->MaxStack, 1);
    // An item that does not stack has a MaxStack of 1, whatever the file says; the written 10 is
    // ignored.
    const auto single = std::dynamic_pointer_cast<const InventoryItemConfig>(
        Load("B", R"({"$type": "InventoryItemConfig", "Id": "b", "Stackable": false, "MaxStack": 10})"));
    EXPECT_EQ(single->MaxStack, 1);
    const auto accelerator = std::dynamic_pointer_cast<const ProcessAcceleratorItemConfig>(
        Load("C", R"({"$type": "ProcessAcceleratorItemConfig", "Id": "c", "ReductionHours": 0})"));
    EXPECT_FLOAT_EQ(accelerator->ReductionHours, 0.1f);
    const auto enhancer = std::dynamic_pointer_cast<const SeedBreedingEnhancerItemConfig>(
        Load("D", R"({"$type": "SeedBreedingEnhancerItemConfig", "Id": "d", "EpicResultChance": 1.5})"));
    EXPECT_FLOAT_EQ(enhancer->EpicResultChance, 1.0f);

    // The modifiers are given in part. RangeMultiplier 2 is in range and kept, HealthMultiplier is
    // absent and stays 1, and an absent PlantTemplate is allowed and leaves a null pointer.
    const auto plant = std::dynamic_pointer_cast<const PlantItemConfig>(Load(
        "E", R"({"$type": "PlantItemConfig", "Id": "e", "StatModifiers": {"DamageMultiplier": -3, "RangeMultiplier": 2}})"));
    EXPECT_FLOAT_EQ(plant->StatModifiers.DamageMultiplier, 0.01f);
    EXPECT_FLOAT_EQ(plant->StatModifiers.RangeMultiplier, 2.0f);
    EXPECT_FLOAT_EQ(plant->StatModifiers.HealthMultiplier, 1.0f);
    EXPECT_EQ(plant->PlantTemplate, nullptr);

    // An explicit null must not leave the plant without modifiers.
    const auto bare = std::dynamic_pointer_cast<const PlantItemConfig>(
        Load("F", R"({"$type": "PlantItemConfig", "Id": "f", "StatModifiers": null})"));
    EXPECT_FLOAT_EQ(bare->StatModifiers.AttackSpeedMultiplier, 1.0f) << "missing modifiers are made with 1s";
}

TEST_F(ItemAssetFilesTest, BlankIdsAndNamesFallBackToTheAssetName) {
    // The Id field is present but blank, which loads; leaving it out is an error in the table of
    // bad assets. The fallback is the last part of the path, without its folders.
    const auto item = std::dynamic_pointer_cast<const InventoryItemConfig>(
        Load("Items/Soil/FertileSoil", R"({"$type": "InventoryItemConfig", "Id": "  ", "DisplayName": ""})"));
    EXPECT_EQ(item->RuntimeId(), "FertileSoil");
    EXPECT_EQ(item->RuntimeDisplayName(), "FertileSoil");
    // Values that are not blank win over the asset name, including text outside ASCII.
    const auto named = std::dynamic_pointer_cast<const InventoryItemConfig>(Load(
        "Items/Soil/Named", R"({"$type": "InventoryItemConfig", "Id": "fertile_soil", "DisplayName": "Почва"})"));
    EXPECT_EQ(named->RuntimeId(), "fertile_soil");
    EXPECT_EQ(named->RuntimeDisplayName(), "Почва");
}

// ---- Kinds by class ----

class GoldenShovelItemConfig : public ShovelItemConfig {};
class GiantPlantItemConfig : public PlantItemConfig {};

// The two subclasses above add nothing, so just their class differs from the parent's. A golden
// shovel is therefore not exactly a shovel, while a giant plant still counts as a plant.
TEST(ItemKinds, ShovelAndMowerByExactClassPlantsByClassOrSubclass) {
    const ShovelItemConfig shovel;
    const GoldenShovelItemConfig golden;
    const PlantItemConfig plant;
    const GiantPlantItemConfig giant;
    EXPECT_TRUE(IsExactly<ShovelItemConfig>(&shovel));
    EXPECT_FALSE(IsExactly<ShovelItemConfig>(&golden));
    // Null is a valid argument and simply matches no class.
    EXPECT_FALSE(IsExactly<ShovelItemConfig>(nullptr));
    EXPECT_NE(AsKind<PlantItemConfig>(&plant), nullptr);
    EXPECT_NE(AsKind<PlantItemConfig>(&giant), nullptr);
    EXPECT_EQ(AsKind<PlantItemConfig>(&shovel), nullptr);
}

} // namespace

namespace {

TEST_F(ItemAssetFilesTest, AnIconIsASpriteByNameAndAnUnknownOneFailsNamingTheFieldAndSprite) {
    const auto shovel = Load("Items/Spade", R"({"$type": "ShovelItemConfig", "Id": "spade", "Icon": "Icons/GardenShovel"})");
    // The cast is to a reference, so an asset of the wrong class throws here instead of giving a
    // null pointer.
    ASSERT_NE(dynamic_cast<const ItemConfig&>(*shovel).Icon, nullptr);
    // Compares addresses: the item must point to the very sprite that GameSprites() holds, not to
    // an equal copy.
    EXPECT_EQ(dynamic_cast<const ItemConfig&>(*shovel).Icon.get(), GameSprites().Find("Icons/GardenShovel").get());
    // The whole message is compared, so the short asset name, the field and the sprite must all
    // appear in this exact form.
    EXPECT_EQ(LoadError("Items/Radish", R"({"$type": "ShovelItemConfig", "Id": "radish", "Icon": "Icons/Radish"})"),
              "Radish: field 'Icon': unknown sprite 'Icons/Radish'");
}

} // namespace
