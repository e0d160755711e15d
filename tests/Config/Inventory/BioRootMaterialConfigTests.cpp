/*
 * Loads material and economy assets from JSON and checks what comes out: broken files stop the
 * load with a message, out-of-range numbers are clamped, and the game's own materials fit an empty
 * chest. Tests on written JSON put files into the fixture's folder and load them by path without
 * the extension. The last test reads the game's content folder instead, so an edit to that content
 * can fail it with no code touched. The asset types have to be registered before a load, which the
 * fixture's constructor does.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Config/Bioroot/BioRootConfigTypes.h"
#include "Config/Bioroot/BioRootEconomyConfig.h"
#include "Config/Inventory/InventoryConfigTypes.h"
#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Content/Scenes/GameplayBioRoot.h"
#include "Engine/Resources/ConfigAssetError.h"
#include "Engine/Resources/ContentResources.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Inventory/Inventory.h"
#include "Support/ConfigAssets.h"
#include "Support/ScriptedRandom.h"

namespace {

using namespace Config::Inventory::Item;

class BioRootAssetsTest : public ::testing::Test, protected TestSupport::ConfigAssetFiles {
protected:
    BioRootAssetsTest() {
        Config::Inventory::RegisterInventoryConfigTypes(registry);
        Config::Bioroot::RegisterBioRootConfigTypes(registry);
    }
    // Both helper items are written on each call, so a case may refer to either: Seed has a usable
    // Id, Blank has an Id of one space. The JSON under test always becomes Items/Corpse, replacing
    // that of the previous case.
    std::string LoadError(const std::string& json) {
        folder.Write("Items/Seed.json", R"({"$type": "InventoryItemConfig", "Id": "seed", "ItemType": "Seed"})");
        folder.Write("Items/Blank.json", R"({"$type": "InventoryItemConfig", "Id": " ", "ItemType": "Seed"})");
        folder.Write("Items/Corpse.json", json);
        return TestSupport::ConfigLoadError([this] { Resources()->LoadAsset("Items/Corpse"); });
    }
};

TEST_F(BioRootAssetsTest, BrokenMaterialsStopTheLoadNamingTheAsset) {
    // Stops after a comma inside an open object, so a case appends its remaining fields and the
    // closing brace. The blank-id case writes its own object because the Id here is fixed.
    const std::string head = R"({"$type": "BioRootMaterialItemConfig", "Id": "corpse", )";
    struct Case {
        const char* problem;
        std::string json;
        std::string expected;
    };
    // Output indexes in the messages count from 0. In the missing-group case output 0 names no
    // group and passes, while output 1 asks for group 3 and is the one reported.
    const std::vector<Case> cases = {
        {"a repeated group",
         head + R"("Outputs": [{"Item": "Items/Seed", "RollGroup": 1}], "RollGroups": [{"Id": 1}, {"Id": 1}]})",
         "BioRoot roll group 1 is configured more than once."},
        {"a missing group", head + R"("Outputs": [{"Item": "Items/Seed"}, {"Item": "Items/Seed", "RollGroup": 3}]})",
         "BioRoot output at index 1 references missing roll group 3."},
        {"an unknown mode", head + R"("RollGroups": [{"Id": 1, "SelectionMode": "Everything"}]})",
         "Unsupported BioRoot roll selection mode."},
        {"a mode out of range", head + R"("RollGroups": [{"Id": 1, "SelectionMode": 5}]})",
         "Unsupported BioRoot roll selection mode."},
        {"a blank material id", R"({"$type": "BioRootMaterialItemConfig", "Id": ""})", "a bioroot material needs a non-blank Id"},
        {"a blank seed id", head + R"("Outputs": [{"Item": "Items/Blank", "OutputType": "Seed"}]})",
         "the seed or culture output at index 0 ('Blank') needs a non-blank Id"},
    };
    for (const Case& c : cases) {
        const std::string message = LoadError(c.json);
        // rfind with position 0 is a prefix test. The message may open with the short asset name
        // or with its full path, but one of the two must be there.
        EXPECT_EQ(message.rfind("Corpse", 0) == 0 || message.rfind("Items/Corpse", 0) == 0, true) << c.problem << ": " << message;
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.problem << ": " << message;
    }
}

TEST_F(BioRootAssetsTest, LoadingAppliesEveryClamp) {
    folder.Write("Items/Seed.json", R"({"$type": "InventoryItemConfig", "Id": "seed", "ItemType": "Seed"})");
    folder.Write("Items/Corpse.json", R"({"$type": "BioRootMaterialItemConfig", "Id": "corpse", "ConsumeAmount": 0,
        "Outputs": [{"Item": "Items/Seed", "Amount": 0, "Chance": 4, "RollGroup": -2, "Weight": -1}],
        "RollGroups": [{"Id": 0, "DropChance": -3}]})");
    // Two prices are given for four lines. The loaded list has four entries, the first is 0
    // although 70 is written, and -5 becomes 0. Indexes 0 to 3 then have a price, and index 4 gets
    // UnavailablePrice.
    folder.Write("Bioroot/Economy.json", R"({"$type": "BioRootEconomyConfig", "MaximumProcessLines": 4,
        "ProcessUnlockPrices": [70, -5]})");
    auto resources = Resources(folder.Path());
    const auto corpse = resources->Load<BioRootMaterialItemConfig>("Items/Corpse");
    EXPECT_EQ(corpse->ConsumeAmount, 1);
    const BioRootMaterialOutput& output = (*corpse->Outputs)[0];
    EXPECT_EQ(output.Amount, 1);
    EXPECT_FLOAT_EQ(output.Chance, 1.0f);
    EXPECT_EQ(output.RollGroup, 0);
    EXPECT_FLOAT_EQ(output.Weight, 0.0f);
    EXPECT_EQ((*corpse->RollGroups)[0].Id, 1);
    EXPECT_FLOAT_EQ((*corpse->RollGroups)[0].DropChance, 0.0f);
    // The JSON sets no MaxStack, so this checks the value a material has without one.
    EXPECT_EQ(corpse->MaxStack, 1);
    const auto economy = resources->Load<Config::Bioroot::BioRootEconomyConfig>("Bioroot/Economy");
    EXPECT_EQ(*economy->ProcessUnlockPrices, (std::vector<int>{0, 0, 0, 0}));
    EXPECT_EQ(economy->GetUnlockPrice(0), 0);
    EXPECT_EQ(economy->GetUnlockPrice(4), Config::Bioroot::BioRootEconomyConfig::UnavailablePrice);
}

// The game's own materials: each fits the scene's empty chest with its largest outcome and its
// reward, so no world job can finish without room; the first jobs give soil and a seed.
TEST_F(BioRootAssetsTest, TheGamesMaterialsFitTheCellarChestAndFeedTheFirstDay) {
    auto resources = Resources(Engine::ContentResources::DefaultRoot());
    TestSupport::ScriptedRandom random{TestSupport::ScriptedRandom().Afterwards(0.99f)};
    Runtime::Bioroot::BioRootOutputStackBuilder builder(random);
    for (const char* name : {"Items/Corpses/ZombieCorpse", "Items/Corpses/CrawlerCorpse"}) {
        SCOPED_TRACE(name);
        const auto material = resources->Load<BioRootMaterialItemConfig>(name);
        Runtime::Inventory::Inventory chest;
        // A new chest is made for each material and the rolled stacks are not put into it, so the
        // check is made against the full capacity.
        chest.ConfigureSlots(Content::CellarChestCapacity, Content::CellarChestCapacity);
        EXPECT_TRUE(builder.CanStoreAllPossibleRolls(*material, &chest));
        // The next line reads through the optional, so a missing reward has to end the test here.
        ASSERT_TRUE(material->ProgressiveReward.has_value());
        EXPECT_EQ(material->ProgressiveReward->Item->RuntimeId(), "pea_shooter_seed");
        const auto first = builder.Roll(material.get());
        // Membership is what counts: extra stacks or another order do not fail the test.
        std::vector<std::string> ids;
        for (const auto& stack : first) ids.push_back(stack.Item()->RuntimeId());
        EXPECT_NE(std::find(ids.begin(), ids.end(), "fertile_soil"), ids.end());
        EXPECT_NE(std::find(ids.begin(), ids.end(), "pea_shooter_seed"), ids.end());
    }
    // The argument 1200 is the length of a game day in seconds. Three of its 24 hours are one
    // eighth, so the zombie must take 150 seconds.
    const auto zombie = resources->Load<BioRootMaterialItemConfig>("Items/Corpses/ZombieCorpse");
    const auto crawler = resources->Load<BioRootMaterialItemConfig>("Items/Corpses/CrawlerCorpse");
    // One accelerator (3 hours) finishes a zombie; a crawler takes longer.
    EXPECT_FLOAT_EQ(zombie->ProcessingDuration.ToProgressionSeconds(1200.0f), 1200.0f / 8.0f);
    EXPECT_GT(crawler->ProcessingDuration.ToProgressionSeconds(1200.0f), zombie->ProcessingDuration.ToProgressionSeconds(1200.0f));
    const auto economy = resources->Load<Config::Bioroot::BioRootEconomyConfig>("Bioroot/BioRootEconomy");
    EXPECT_EQ(economy->MaximumProcessLines, 5);
}

} // namespace
