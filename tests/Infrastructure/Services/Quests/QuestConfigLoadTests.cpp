/*
 * Loads quest configs from JSON and checks both the assets of the game and small files written for
 * one test. The first fixture registers the config types, and its tests read the real content
 * root; the derived fixture loads by name from files a test has just written. The path runs from
 * JSON through the type registry and ContentResources to QuestConfig and QuestStepConfig, and in
 * one test on into a QuestController with a saved record. Types have to be registered before the
 * first load, because assets name their type in "$type".
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Config/Inventory/InventoryConfigTypes.h"
#include "Engine/Resources/ContentResources.h"
#include "Infrastructure/Services/Quests/QuestConfigTypes.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Support/ConfigAssets.h"

namespace {

using namespace Infrastructure::Services::Quests;

class QuestAssetsTest : public ::testing::Test, protected TestSupport::ConfigAssetFiles {
protected:
    // The inventory types are registered as well, so that a shovel item can load as a proper asset
    // of the wrong kind when a quest lists it as a step.
    QuestAssetsTest() {
        RegisterQuestConfigTypes(registry);
        Config::Inventory::RegisterInventoryConfigTypes(registry);
    }
};

TEST_F(QuestAssetsTest, EveryQuestAssetOfTheGameLoads) {
    Engine::ContentResources resources(fileSystem, Engine::ContentResources::DefaultRoot(), registry);
    const std::filesystem::path root = resources.Root();
    int loaded = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "Quests")) {
        if (entry.path().extension() != ".json") continue;
        // Assets are loaded by a name relative to the root, with forward slashes and no extension:
        // root/Quests/Day1Tutorial.json becomes Quests/Day1Tutorial. generic_string keeps the
        // slashes the same on Windows.
        auto name = std::filesystem::relative(entry.path(), root).replace_extension().generic_string();
        EXPECT_NO_THROW(resources.LoadAsset(name)) << name;
        ++loaded;
    }
    // Without this the test would pass when the folder holds no JSON files, since the loop would
    // then check nothing.
    EXPECT_GT(loaded, 0);
}

TEST_F(QuestAssetsTest, TheFirstDayQuestRunsOnTheController) {
    Engine::ContentResources resources(fileSystem, Engine::ContentResources::DefaultRoot(), registry);
    const auto day1 = resources.Load<QuestConfig>("Quests/Day1Tutorial");
    EXPECT_EQ(day1->RuntimeId(), "Day1Tutorial");
    EXPECT_TRUE(day1->StartAutomatically);
    ASSERT_EQ(day1->StepCount(), 13);
    for (int i = 0; i < day1->StepCount(); ++i) {
        ASSERT_NE(day1->StepAt(i), nullptr) << i;
        EXPECT_FALSE(day1->StepAt(i)->Title.empty()) << i;
    }

    // A save rewritten by the version-5 migration names the buy step by its old id.
    FakePlayerSaveService saves;
    Infrastructure::Services::PlayerSaves::QuestProgressSaveData migrated;
    migrated.QuestId = "Day1Tutorial";
    migrated.CurrentStepId = "Day1_09_BuyAccelerators";
    migrated.CurrentStepIndex = 9;
    migrated.IsStarted = true;
    saves.Tree.QuestProgress->push_back(migrated);

    QuestController controller;
    controller.Quests.push_back(day1);
    // The quests and the save service have to be in place before Start, which picks up the saved
    // step. The null argument shows that the controller can run without a request service.
    controller.Construct(&saves, nullptr);
    controller.Start();
    ASSERT_NE(controller.CurrentStep(), nullptr);
    // Compares the title because the record holds an old id: getting this text proves that the old
    // id was matched to the right step of the asset.
    EXPECT_EQ(controller.CurrentStep()->Title, "Купи ускорители");
    EXPECT_EQ(controller.CurrentStep()->RequiredProgress, 2);

    // Without Construct there is no saved record, so the automatic quest begins at its first step.
    QuestController fresh;
    fresh.Quests.push_back(day1);
    fresh.Start();
    EXPECT_EQ(fresh.CurrentStep(), day1->StepAt(0));
}

class QuestAssetFilesTest : public QuestAssetsTest {
protected:
    std::shared_ptr<const Engine::ConfigAsset> Load(const std::string& name) { return Resources()->LoadAsset(name); }
    std::string LoadError(const std::string& name) {
        // The load is passed as a callable so that the helper can run it and hand back the text of
        // the failure.
        return TestSupport::ConfigLoadError([&] { Load(name); });
    }
};

TEST_F(QuestAssetFilesTest, BadQuestAssetsStopTheLoadNamingTheAsset) {
    // Two assets that load properly, for the broken quests to refer to. The shovel gives the "no
    // step" case an asset that exists but has the wrong type, which is a different failure from a
    // missing one.
    folder.Write("Quests/Good/Step.json", R"({"$type": "QuestStepConfig", "Id": "Step"})");
    folder.Write("Items/Shovel.json", R"({"$type": "ShovelItemConfig", "Id": "garden_shovel"})");
    struct Case {
        const char* Problem;
        std::string Json;
        std::string Expected;
    };
    const std::vector<Case> cases{
        {"unknown type", R"({"$type": "QuestConfigV2", "Id": "q"})", "unknown asset type 'QuestConfigV2'"},
        {"missing id", R"({"$type": "QuestConfig", "Steps": []})", "field 'Id' is missing"},
        {"step without id", R"({"$type": "QuestStepConfig", "Title": "x"})", "field 'Id' is missing"},
        {"negative amount", R"({"$type": "QuestStepConfig", "Id": "s", "RequiredProgress": -2})",
         "RequiredProgress must not be negative"},
        {"missing step asset", R"({"$type": "QuestConfig", "Id": "q", "Steps": ["Quests/Good/Nope"]})",
         "Quests/Good/Nope"},
        {"step that is no step", R"({"$type": "QuestConfig", "Id": "q", "Steps": ["Items/Shovel"]})",
         "not a QuestStepConfig"},
        {"step entry of the wrong kind", R"({"$type": "QuestConfig", "Id": "q", "Steps": [3]})", "'Steps'"},
        {"previous ids of the wrong kind", R"({"$type": "QuestConfig", "Id": "q", "PreviousSaveIds": "old"})",
         "'PreviousSaveIds'"},
    };
    for (const auto& c : cases) {
        // The cases reuse one file name, so the same prefix is expected in front of each message.
        folder.Write("Quests/Broken.json", c.Json);
        const std::string message = LoadError("Quests/Broken");
        // rfind with start position 0 can match only at the beginning, so this is a "starts with"
        // test. The message may use the full asset name or just its last part.
        EXPECT_TRUE(message.rfind("Quests/Broken: ", 0) == 0 || message.rfind("Broken: ", 0) == 0)
            << c.Problem << ": " << message;
        EXPECT_NE(message.find(c.Expected), std::string::npos) << c.Problem << ": " << message;
    }
}

TEST_F(QuestAssetFilesTest, StepsLoadWithClampsEmptyEntriesAndIdFallbacks) {
    // A blank Id falls back to the last part of the asset name, here "Zero", and a requirement of
    // 0 is raised to 1. The quest written next has a blank Id too and becomes "Q".
    folder.Write("Quests/Steps/Zero.json", R"({"$type": "QuestStepConfig", "Id": "", "RequiredProgress": 0,
        "PreviousSaveIds": ["Old"], "Title": "Т", "Description": "Д"})");
    folder.Write("Quests/Q.json", R"({"$type": "QuestConfig", "Id": " ", "StartAutomatically": false,
        "Steps": [null, "Quests/Steps/Zero"]})");
    const auto quest = std::dynamic_pointer_cast<const QuestConfig>(Load("Quests/Q"));
    ASSERT_NE(quest, nullptr);
    EXPECT_EQ(quest->RuntimeId(), "Q");
    EXPECT_FALSE(quest->StartAutomatically);
    ASSERT_EQ(quest->StepCount(), 2);
    // A null entry keeps its place instead of being dropped, so Zero stays at index 1. Saved step
    // indexes rely on positions that do not shift.
    EXPECT_EQ(quest->StepAt(0), nullptr);
    const QuestStepConfig* step = quest->StepAt(1);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->RequiredProgress, 1);
    EXPECT_EQ(step->RuntimeId(), "Zero");
    EXPECT_TRUE(step->HasPreviousSaveId("Old"));
    EXPECT_EQ(step->Title, "Т");
}

} // namespace
