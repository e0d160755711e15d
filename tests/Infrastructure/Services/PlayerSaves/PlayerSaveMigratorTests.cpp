/*
 * Tests the path that brings a save text of any supported version up to version 9. The migrator
 * reads the Version member, applies the steps for the versions in between to the JSON, and then
 * has the result read into a save tree. Stored saves check the whole chain for the older versions,
 * and short hand-written texts aim at single steps by starting just before them. Later steps run
 * on those texts as well, so the assertions look at the members the step in question touches.
 */
#include <string>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;

class PlayerSaveMigratorTest : public ::testing::Test {
protected:
    // Drops the version numbers for tests that care about the tree alone. An exception from
    // Migrate passes through and fails the test.
    PlayerSaveData Migrated(const std::string& json) { return migrator.Migrate(json).Data; }

    // Turns the expected exception into its message so that a table can compare texts. Other
    // exception types are not caught and fail the test.
    std::string MigrationError(const std::string& json) {
        try {
            migrator.Migrate(json);
        } catch (const Engine::InvalidDataError& error) {
            return error.what();
        }
        // This matches no expected message, so a text that is wrongly accepted fails the
        // comparison and says why.
        return "(no error)";
    }

    PlayerSaveMigrator migrator;
    PlayerSaveJsonSerializer serializer;
    PlayerSaveValidator validator;
};

// Each fixture is a save as that version wrote it; the .migrated file lists the members of
// the version-9 tree it must become (members it leaves out keep their defaults).
class PlayerSaveMigratorFixtureTest : public PlayerSaveMigratorTest, public ::testing::WithParamInterface<int> {};

TEST_P(PlayerSaveMigratorFixtureTest, OlderSaveReachesCurrentVersionWithItsRewrites) {
    const int version = GetParam();
    // For version 3 this leads to save_v3.json as the input and save_v3.migrated.json as the
    // expected result.
    const std::string name = "save_v" + std::to_string(version);
    const PlayerSaveMigrationResult result = migrator.Migrate(SaveFixtures::Read(name + ".json"));

    EXPECT_EQ(result.SourceVersion, version);
    EXPECT_EQ(result.TargetVersion, 9);
    EXPECT_TRUE(result.WasMigrated());
    // Reading the expected file through the serializer fills in the members it leaves out. ASSERT
    // guards the dereference below.
    const auto expected = serializer.Deserialize(SaveFixtures::Read(name + ".migrated.json"));
    ASSERT_TRUE(expected.has_value());
    // Both trees are written by the same serializer, so layout differences in the stored file do
    // not matter and a mismatch shows up as readable text.
    EXPECT_EQ(serializer.Serialize(result.Data), serializer.Serialize(*expected));
    // Matching the expected file is not enough; the migrated tree must also pass the validator.
    EXPECT_NO_THROW(validator.ValidateOrThrow(result.Data));
}

// The end of the range is exclusive, so this runs versions 1 to 8. Each number needs both of its
// stored files.
INSTANTIATE_TEST_SUITE_P(EveryOlderVersion, PlayerSaveMigratorFixtureTest, ::testing::Range(1, 9));

TEST_F(PlayerSaveMigratorTest, CurrentVersionIsReadWithoutSteps) {
    const std::string text = serializer.Serialize(SaveTrees::LargeValidTree());
    const auto result = migrator.Migrate(text);
    EXPECT_FALSE(result.WasMigrated());
    EXPECT_EQ(result.SourceVersion, 9);
    // A current save must come through unchanged to the last byte, which shows that no step has
    // touched it.
    EXPECT_EQ(serializer.Serialize(result.Data), text);
}

TEST_F(PlayerSaveMigratorTest, TextWithoutVersionIsVersionOne) {
    // An empty object is therefore valid input and goes through the whole chain of steps.
    const auto result = migrator.Migrate("{}");
    EXPECT_EQ(result.SourceVersion, 1);
    EXPECT_TRUE(result.WasMigrated());
    // Every step ran: the run state and cargo list were added.
    EXPECT_TRUE(result.Data.RunState.has_value());
    EXPECT_EQ(result.Data.Version, 9);
}

TEST_F(PlayerSaveMigratorTest, RejectsTextsThatAreNoSupportedSave) {
    struct Case {
        const char* Json;
        const char* Message;
    };
    // Even 9.0 is refused, because a number written with a fraction is not an integer to the
    // parser. 18446744073709551615 is the largest unsigned 64-bit value; squeezed into a signed
    // type it would become -1 and be reported as too old. A bare null is an error here, although
    // the serializer alone reads it as no tree.
    const Case cases[] = {
        {"", "Player save JSON is empty."},
        {" \n\t ", "Player save JSON is empty."},
        {R"({"Version": "9"})", "Player save Version must be an integer."},
        {R"({"Version": 9.5})", "Player save Version must be an integer."},
        {R"({"Version": 9.0})", "Player save Version must be an integer."},
        {R"({"Version": null})", "Player save Version must be an integer."},
        {R"({"Version": 0})", "Player save version 0 is older than the first supported version 1."},
        {R"({"Version": -3})", "Player save version -3 is older than the first supported version 1."},
        {R"({"Version": 10})", "Player save version 10 is newer than supported version 9."},
        {R"({"Version": 18446744073709551615})",
         "Player save version 18446744073709551615 is newer than supported version 9."},
        {"null", "Player save JSON must be an object, but was null."},
        {"[]", "Player save JSON must be an object, but was array."},
    };
    for (const auto& c : cases) EXPECT_EQ(MigrationError(c.Json), c.Message) << c.Json;
    // The rest of this message comes from the JSON parser, so a part of it is enough.
    EXPECT_NE(MigrationError("{\"Version\": 3").find("parse error"), std::string::npos);
}

TEST_F(PlayerSaveMigratorTest, PrimeRepeaterRaisesQualityOnlyOfItsOwnRecord) {
    // Record a has no quality and must get 1, the lowest value for a former prime plant. Record b
    // already has 2 and keeps it, and record c holds another plant and stays at 0.
    const PlayerSaveData data = Migrated(R"({"Version": 2,
        "PlantPlaces": [{"ObjectId": "a", "PlantItemId": "repeater_prime"},
                        {"ObjectId": "b", "PlantItemId": "repeater_prime", "PlantQuality": 2},
                        {"ObjectId": "c", "PlantItemId": "pea", "PlantQuality": 0}],
        "Shop": {"InitializedDayGatedItems": ["repeater_prime", "repeater_prime_seed", "repeater_primes"]},
        "QuestProgress": [{"QuestId": "q", "QuestName": "repeater_prime"}]})");
    const auto& places = *data.PlantPlaces;
    EXPECT_EQ(places[0]->PlantItemId, "repeater");
    EXPECT_EQ(places[0]->PlantQuality, 1);
    EXPECT_EQ(places[1]->PlantQuality, 2);
    EXPECT_EQ(places[2]->PlantQuality, 0);
    const auto& gated = *data.Shop->InitializedDayGatedItems;
    EXPECT_EQ(gated[0], "repeater");
    EXPECT_EQ(gated[1], "repeater_seed");
    // Ids are matched whole, not by their beginning, so this longer id is left as it is.
    EXPECT_EQ(gated[2], "repeater_primes");
    // Other member names only get the new text.
    EXPECT_EQ((*data.QuestProgress)[0]->QuestName, "repeater");
}

TEST_F(PlayerSaveMigratorTest, PrimeRepeaterWhoseQualityMemberHoldsTheIdStillMigrates) {
    // The quality member is raised before its own text is visited; the rule still applies.
    const PlayerSaveData data = Migrated(R"({"Version": 2,
        "PlantPlaces": [{"ObjectId": "a", "PlantItemId": "repeater_prime", "PlantQuality": "repeater_prime"}],
        "WorldItems": [{"ObjectId": "b", "ItemId": "repeater_prime_seed", "Quality": "repeater_prime_seed",
                        "Amount": 1}]})");
    EXPECT_EQ((*data.PlantPlaces)[0]->PlantItemId, "repeater");
    EXPECT_EQ((*data.PlantPlaces)[0]->PlantQuality, 1);
    EXPECT_EQ((*data.WorldItems)[0]->ItemId, "repeater_seed");
    EXPECT_EQ((*data.WorldItems)[0]->Quality, 1);
}

TEST_F(PlayerSaveMigratorTest, PrimeRepeaterStepCleansDiscoveredSeedIds) {
    const PlayerSaveData data = Migrated(R"({"Version": 2,
        "SeedBreeding": {"DiscoveredSeedIds": ["repeater_prime_seed", "repeater_seed", 5, " ", null, " "]}})");
    const auto& ids = *data.SeedBreeding->DiscoveredSeedIds;
    // Six entries become two: the renamed seed now equals the second entry and merges with it, 5
    // and null are dropped for not being text, and the repeated blank goes as a duplicate.
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0], "repeater_seed");
    EXPECT_EQ(ids[1], " "); // white space stays; the validator judges it
}

TEST_F(PlayerSaveMigratorTest, ShopRestockDayComesFromTheCalendarOnlyWhenUnset) {
    struct Case {
        const char* Json;
        int RestockDay;
    };
    // A restock day of 0 counts as unset, just like a missing one, while 2 is kept. With no
    // calendar the result is 0 and not 1, the default DayIndex, because the step looks at the JSON
    // before defaults are filled in. A negative day gives 0 too.
    const Case cases[] = {
        {R"({"Version": 3, "Calendar": {"DayIndex": 4}, "Shop": {"LastRestockDay": 0}})", 4},
        {R"({"Version": 3, "Calendar": {"DayIndex": 4}, "Shop": {"LastRestockDay": 2}})", 2},
        {R"({"Version": 3, "Calendar": {"DayIndex": 6}, "Shop": {}})", 6},
        {R"({"Version": 3, "Shop": {}})", 0},
        {R"({"Version": 3, "Calendar": null, "Shop": {}})", 0},
        {R"({"Version": 3, "Calendar": {"DayIndex": -5}, "Shop": {}})", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(Migrated(c.Json).Shop->LastRestockDay, c.RestockDay) << c.Json;
}

TEST_F(PlayerSaveMigratorTest, ReplacedTutorialStepsSkipCompletedQuestsAndFallBackToTheName) {
    const PlayerSaveData data = Migrated(R"({"Version": 4, "QuestProgress": [
        {"QuestId": "Day1Tutorial", "CurrentStepId": "Day1_09_AccelerateBioRoot", "CurrentStepIndex": 8,
         "IsStarted": true, "IsCompleted": true},
        {"QuestId": " ", "QuestName": "Day2ShopTutorial", "CurrentStepId": "BuyPot", "CurrentStepIndex": 2,
         "CurrentStepProgress": 5},
        {"QuestId": "day2shoptutorial", "CurrentStepId": "PlacePot", "CurrentStepIndex": 3}]})");
    const auto& quests = *data.QuestProgress;
    // A completed quest keeps its old step id and index, even though the step was replaced.
    EXPECT_EQ(quests[0]->CurrentStepId, "Day1_09_AccelerateBioRoot");
    EXPECT_EQ(quests[0]->CurrentStepIndex, 8);
    // The blank QuestId makes the step look at QuestName instead. The replaced step starts afresh,
    // so the index drops from 2 to 0 and the progress from 5 to 0.
    EXPECT_EQ(quests[1]->CurrentStepId, "BuyPeaSeed");
    EXPECT_EQ(quests[1]->CurrentStepIndex, 0);
    EXPECT_EQ(quests[1]->CurrentStepProgress, 0);
    EXPECT_EQ(quests[2]->CurrentStepId, "PlacePot"); // ids compare exactly
}

TEST_F(PlayerSaveMigratorTest, SeedQualityDiscoveriesAreRebuiltFromDistinctIds) {
    const PlayerSaveData data = Migrated(R"({"Version": 7, "SeedBreeding": {
        "DiscoveredSeedIds": ["b", " ", "a", "b", null],
        "DiscoveredSeedQualities": [{"SeedId": "old", "HighestQuality": 2}]}})");
    const auto& qualities = *data.SeedBreeding->DiscoveredSeedQualities;
    // The old quality list is thrown away, so "old" does not survive. Of the five ids, the blank,
    // the null and the second "b" are skipped. This differs from the prime repeater step, which
    // keeps a blank id.
    ASSERT_EQ(qualities.size(), 2u);
    // Order follows the first appearance in the id list and is not sorted.
    EXPECT_EQ(qualities[0]->SeedId, "b");
    EXPECT_EQ(qualities[1]->SeedId, "a");
    // The old saves hold no quality for these ids, so each starts at 0.
    EXPECT_EQ(qualities[1]->HighestQuality, 0);
}

TEST_F(PlayerSaveMigratorTest, DiscoveredZombiesAreSortedAndIncludeTheLivingWave) {
    const PlayerSaveData data = Migrated(R"({"Version": 8, "DiscoveredZombieIds": ["b", "a", "b"],
        "Wave": {"Enemies": [{"EnemyTypeId": "c"}, {"EnemyTypeId": "a"}, {"EnemyTypeId": " "}, {"EnemyTypeId": null}]}})");
    const auto& ids = *data.DiscoveredZombieIds;
    // The stored ids b, a, b and the wave's c and a merge into three distinct ones; the blank and
    // null enemy types add nothing.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[0], "a");
    EXPECT_EQ(ids[1], "b");
    EXPECT_EQ(ids[2], "c");

    // A null list has to become an empty one, not stay null.
    EXPECT_TRUE(Migrated(R"({"Version": 8, "DiscoveredZombieIds": null})").DiscoveredZombieIds->empty());
}

TEST_F(PlayerSaveMigratorTest, StepsSkipMembersOfTheWrongKind) {
    // Each of these trees has a member of an unexpected kind where a step looks; the step
    // leaves it be and the reader then judges it.
    const char* trees[] = {
        R"({"BioRoots": {"ProcessingJobs": []}})",
        R"({"BioRoots": [5, {"ProcessingJobs": {}}, {"ProcessingJobs": [7, null]}]})",
        R"({"Shop": [], "Calendar": "today"})",
        R"({"QuestProgress": {"QuestId": "Day1Tutorial"}})",
        R"({"QuestProgress": [1, null, {"QuestId": 4, "CurrentStepId": 5}]})",
        R"({"SeedBreeding": [], "Wave": {"Enemies": {}}})",
    };
    // There is no check for acceptance, as either outcome is allowed. An exception of another
    // type, such as one thrown by the JSON library on a wrong kind of value, escapes the catch and
    // fails the test.
    for (const char* tree : trees) {
        try {
            migrator.Migrate(tree);
        } catch (const Engine::InvalidDataError&) {
            // The reader may refuse the result; the steps themselves must not fail otherwise.
        }
    }
}

TEST_F(PlayerSaveMigratorTest, DeeplyNestedUnknownMembersDoNotExhaustTheStack) {
    // Version 2 makes the prime repeater step run, which searches the whole tree for ids, unknown
    // members included. The id at the innermost level makes the search go all the way down.
    std::string deep = R"({"Version": 2, "Junk": )";
    // At 100000 levels, a function calling itself once per level would be likely to overflow the
    // stack, so parsing, searching and freeing the tree must not recurse by depth.
    for (int i = 0; i < 100000; ++i) deep += '[';
    deep += "\"repeater_prime\"";
    for (int i = 0; i < 100000; ++i) deep += ']';
    deep += '}';
    EXPECT_EQ(migrator.Migrate(deep).SourceVersion, 2);
}

} // namespace
