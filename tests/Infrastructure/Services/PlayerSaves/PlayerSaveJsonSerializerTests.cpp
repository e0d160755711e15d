/*
 * Checks the conversion between the save tree and its JSON text in both directions. Round-trip
 * tests serialize a tree, read it back and compare the tree, the text or both. Reading tests feed
 * hand-written JSON to pin down how missing members, nulls and unknown members are treated. The
 * failure tests run tables of bad texts or spoiled trees and look for part of the error message,
 * which usually carries the path of the member at fault.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTreeBuilders.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;

class PlayerSaveJsonSerializerTest : public ::testing::Test {
protected:
    // Deserialize gives an empty optional for the JSON text null. Throwing here ends the test with
    // a clear message instead of dereferencing an empty optional.
    PlayerSaveData Read(const std::string& json) {
        auto data = serializer.Deserialize(json);
        if (!data) throw std::runtime_error("deserialized to null");
        return *data;
    }

    PlayerSaveJsonSerializer serializer;
};

TEST_F(PlayerSaveJsonSerializerTest, FullyPopulatedTreeRoundTripsByteForByte) {
    const PlayerSaveData original = SaveTrees::FullyPopulatedTree();
    const std::string text = serializer.Serialize(original);
    const PlayerSaveData read = Read(text);
    EXPECT_TRUE(read == original);
    // Writing the tree a second time and comparing text catches what float equality cannot see,
    // such as 0.0 having turned into -0.0.
    EXPECT_EQ(serializer.Serialize(read), text);
}

TEST_F(PlayerSaveJsonSerializerTest, LargeTreeRoundTripsByteForByte) {
    const PlayerSaveData original = SaveTrees::LargeValidTree();
    const std::string text = serializer.Serialize(original);
    EXPECT_TRUE(Read(text) == original);
    EXPECT_EQ(serializer.Serialize(Read(text)), text);
}

// The fresh tree's text is kept as a file, so member order, indentation and nulls are
// checked against what older builds of the game wrote and read.
TEST_F(PlayerSaveJsonSerializerTest, FreshTreeIsWrittenInMemberOrderWithNulls) {
    // A default-built tree is compared with the whole stored text, so changing a default value, or
    // renaming, adding or moving a member, fails here.
    EXPECT_EQ(serializer.Serialize(PlayerSaveData{}), SaveFixtures::Read("fresh_v9.json"));
}

TEST_F(PlayerSaveJsonSerializerTest, FloatsAreWrittenAsShortestRoundTripText) {
    struct Case {
        float Value;
        const char* Text;
    };
    // Whole numbers keep a ".0", so 5 is written as 5.0. The table also covers negative zero, the
    // smallest and largest finite floats, and 16777216, which is 2 to the power 24, where floats
    // stop holding every integer.
    const Case cases[] = {
        {0.1f, "0.1"},       {5.0f, "5.0"},         {-0.0f, "-0.0"},   {23.99f, "23.99"},
        {1e20f, "1e+20"},    {1e-45f, "1e-45"},     {-2.5f, "-2.5"},   {3.4028235e38f, "3.4028235e+38"},
        {16777216.0f, "16777216.0"},
    };
    for (const auto& c : cases) {
        PlayerSaveData data;
        data.Calendar->Hour = c.Value;
        const std::string text = serializer.Serialize(data);
        // The newline in the searched text pins the end of the number: 0.1 written with the digits
        // of its double value, 0.10000000149011612, would not match. It also relies on Hour being
        // the last member of Calendar, since a following member would put a comma there.
        EXPECT_NE(text.find(std::string("\"Hour\": ") + c.Text + "\n"), std::string::npos) << c.Text;
        const float read = Read(text).Calendar->Hour;
        // Negative zero compares equal to zero, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(read), std::signbit(c.Value)) << c.Text;
        EXPECT_EQ(read, c.Value) << c.Text;
    }
}

TEST_F(PlayerSaveJsonSerializerTest, FloatThatTiesThroughDoubleStillReadsBack) {
    // The shortest text of this float reads back as its neighbour when parsed as a double first.
    PlayerSaveData data;
    // Rounding twice is the trap: the decimal text first becomes a double lying exactly between
    // two floats, and the tie is then settled towards the wrong one. The text has to be parsed as
    // a float directly. The negative value below checks the same for the other sign.
    data.Calendar->Hour = 7.038531e-26f;
    data.MainDoor->CurrentHealth = -7.038531e-26f;
    const PlayerSaveData read = Read(serializer.Serialize(data));
    EXPECT_EQ(read.Calendar->Hour, 7.038531e-26f);
    EXPECT_EQ(read.MainDoor->CurrentHealth, -7.038531e-26f);
}

TEST_F(PlayerSaveJsonSerializerTest, OnlyVersionReadsAsFullDefaultTree) {
    const PlayerSaveData read = Read(R"({"Version": 9})");
    EXPECT_TRUE(read == PlayerSaveData{});
    EXPECT_EQ(read.Calendar->DayIndex, 1);
    EXPECT_EQ(read.Calendar->Hour, 5.0f);
    // Indexes start at -1 and not 0, because 0 is a valid position in a list.
    EXPECT_EQ(read.WaveDirector->CurrentWaveIndex, -1);
    EXPECT_EQ(read.Wave->CurrentWaveIndex, -1);
    EXPECT_EQ(read.SeedBreeding->UnlockedSlots, 1);
    // An unset list and an empty list are different states: Processes has no value by default,
    // while QuestProgress holds a list with no entries.
    EXPECT_FALSE(read.SeedBreeding->Processes.has_value());
    EXPECT_TRUE(read.QuestProgress->empty());
}

TEST_F(PlayerSaveJsonSerializerTest, NullSetsNullAndMissingKeepsDefault) {
    // A null member clears the default, so Calendar ends up without a value. A null inside a list
    // is kept as an element, so positions and counts do not shift.
    const PlayerSaveData nulls = Read(R"({"Calendar": null, "PlantPots": null, "DiscoveredZombieIds": [null, "a"],
        "Shop": {"Stock": [null]}, "WaveDirector": {"ScheduledWaveId": null}})");
    EXPECT_FALSE(nulls.Calendar.has_value());
    EXPECT_FALSE(nulls.PlantPots.has_value());
    ASSERT_EQ(nulls.DiscoveredZombieIds->size(), 2u);
    EXPECT_FALSE((*nulls.DiscoveredZombieIds)[0].has_value());
    ASSERT_EQ(nulls.Shop->Stock->size(), 1u);
    EXPECT_FALSE((*nulls.Shop->Stock)[0].has_value());
    // Shop was given but PendingDelivery was left out of it, so that member keeps its default
    // value, unlike one written as null.
    EXPECT_TRUE(nulls.Shop->PendingDelivery.has_value());

    const PlayerSaveData missing = Read(R"({"Shop": {"Coins": 5}})");
    EXPECT_EQ(missing.Calendar->DayIndex, 1);
    EXPECT_EQ(missing.Calendar->Hour, 5.0f);
    EXPECT_EQ(missing.Shop->Coins, 5);
    EXPECT_TRUE(missing.Shop->DeliveredCargo.has_value());
}

TEST_F(PlayerSaveJsonSerializerTest, ListsAndRecordsReplaceDefaultsAndUnknownMembersAreIgnored) {
    const PlayerSaveData read = Read(R"({
      "Inventory": {"Slots": [{"SlotIndex": 1, "ItemId": "a", "Amount": 1},
                              {"SlotIndex": 2, "ItemId": "b", "Amount": 2, "Colour": "red"}]},
      "BioRoots": [{"ProcessingJobs": [{"InputItemId": "old", "MaterialItemId": "m"}]}],
      "Calendar": {"Hour": 7},
      "SomethingNew": {"Deep": [1, 2, 3]}
    })");
    // The list takes exactly the two slots from the file, and the unknown Colour member in the
    // second is passed over without an error.
    ASSERT_EQ(read.Inventory->Slots->size(), 2u);
    EXPECT_EQ((*read.Inventory->Slots)[1]->ItemId, "b");
    EXPECT_EQ(read.Inventory->SelectedSlotIndex, 0);
    // A nested record read from the file starts from its own defaults, not the old values.
    EXPECT_EQ(read.Calendar->DayIndex, 1);
    EXPECT_EQ(read.Calendar->Hour, 7.0f);
    EXPECT_EQ((*(*read.BioRoots)[0]->ProcessingJobs)[0]->MaterialItemId, "m");
}

TEST_F(PlayerSaveJsonSerializerTest, FreshTreeWritesNullForUnsetTexts) {
    PlayerSaveData data;
    // A fresh tree has no quests, so one record is added to make CurrentStepId appear in the text
    // at all.
    data.QuestProgress->emplace_back(QuestProgressSaveData{});
    const std::string text = serializer.Serialize(data);
    EXPECT_NE(text.find("\"Processes\": null"), std::string::npos);
    EXPECT_NE(text.find("\"CurrentStepId\": null"), std::string::npos);
    // Not every text starts out as null: RecipeId defaults to an empty string and must be written
    // as one.
    EXPECT_NE(text.find("\"RecipeId\": \"\""), std::string::npos);
}

TEST_F(PlayerSaveJsonSerializerTest, JsonNullReadsAsNoTree) {
    // A bare null is valid JSON, so it gives an empty optional and not an error; white space
    // around it makes no difference.
    EXPECT_FALSE(serializer.Deserialize("null").has_value());
    EXPECT_FALSE(serializer.Deserialize("  null \n").has_value());
}

TEST_F(PlayerSaveJsonSerializerTest, MalformedTextIsInvalidDataNamingTheMember) {
    struct Case {
        const char* Json;
        const char* Message; // a part of the error's message
    };
    // The numbers sit just past a limit. 2147483648 and -2147483649 are one outside the 32-bit
    // range. 1e39 fits a double but exceeds the largest float, about 3.4e38, so the member is
    // named; 1e400 overflows even a double, so the parser stops before any member is known. Null
    // is refused where a plain value is expected, and the byte FF can never occur in UTF-8.
    const Case cases[] = {
        {"", "parse error"},
        {"{\"Version\": 9", "parse error"},
        {"{\"Version\": 9} {}", "parse error"},
        {"[1, 2]", "Player save JSON must be an object, but was array."},
        {"{\"Version\": \"9\"}", "member 'Version' must be a 32-bit integer, but was string."},
        {"{\"Version\": 9.5}", "member 'Version' must be a 32-bit integer, but was number."},
        {"{\"Shop\": {\"Coins\": 2147483648}}", "member 'Shop.Coins' must be a 32-bit integer"},
        {"{\"Shop\": {\"Coins\": -2147483649}}", "member 'Shop.Coins' must be a 32-bit integer"},
        {"{\"Shop\": {\"Coins\": null}}", "member 'Shop.Coins' must be a 32-bit integer, but was null."},
        {"{\"Calendar\": {\"Hour\": 1e39}}", "member 'Calendar.Hour' must be a number within the range"},
        {"{\"WaveDirector\": {\"RecoveryNotBeforeAbsoluteHour\": 1e400}}", "number overflow"},
        {"{\"Calendar\": {\"Hour\": \"5\"}}", "member 'Calendar.Hour' must be a number, but was string."},
        {"{\"Calendar\": []}", "member 'Calendar' must be an object, but was array."},
        {"{\"PlantPots\": {}}", "member 'PlantPots' must be an array, but was object."},
        {"{\"Inventory\": {\"Slots\": [{\"ItemId\": 5}]}}", "member 'Inventory.Slots[0].ItemId' must be a string"},
        {"{\"DiscoveredZombieIds\": [\"a\", 3]}", "member 'DiscoveredZombieIds[1]' must be a string"},
        {"{\"Player\": {\"Position\": null}}", "member 'Player.Position' must be an object, but was null."},
        {"{\"RunState\": {\"IsGameOver\": 1}}", "member 'RunState.IsGameOver' must be true or false"},
        {"{\"QuestProgress\": [\"\xff\"]}", "parse error"},
    };
    for (const auto& c : cases) {
        try {
            serializer.Deserialize(c.Json);
            // Without this line a text that is wrongly accepted would go unnoticed, as the check
            // sits in the catch block.
            ADD_FAILURE() << "accepted: " << c.Json;
        } catch (const Engine::InvalidDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos)
                << c.Json << " gave: " << error.what();
        }
    }
}

TEST_F(PlayerSaveJsonSerializerTest, RefusesToWriteWhatCouldNotBeReadBack) {
    struct Case {
        const char* Name;
        // The lambdas capture nothing, so they convert to plain function pointers. Each one
        // damages a fresh default tree in a single place.
        void (*Spoil)(PlayerSaveData&);
        const char* Message;
    };
    // JSON has no notation for NaN or infinity. The first broken text ends in C3, which announces
    // a two-byte character whose second byte is missing; the other, ED A0 80, encodes the
    // surrogate U+D800, which UTF-8 forbids.
    const Case cases[] = {
        {"NaN hour", [](PlayerSaveData& d) { d.Calendar->Hour = std::numeric_limits<float>::quiet_NaN(); },
         "Player save field 'Calendar.Hour' cannot be written: it must be finite."},
        {"infinite zombie push",
         [](PlayerSaveData& d) {
             // The default wave has no enemies, so this one gets index 0, the index the expected
             // message contains.
             d.Wave->Enemies->emplace_back(EnemySaveData{});
             d.Wave->Enemies->back()->WindPushRemainingDistance = INFINITY;
         },
         "'Wave.Enemies[0].WindPushRemainingDistance' cannot be written"},
        {"infinite recovery hour",
         [](PlayerSaveData& d) { d.WaveDirector->RecoveryNotBeforeAbsoluteHour = -INFINITY; },
         "'WaveDirector.RecoveryNotBeforeAbsoluteHour' cannot be written"},
        {"broken UTF-8",
         [](PlayerSaveData& d) { d.Inventory->Slots = SaveTrees::ListOf({SaveTrees::Slot(0, "seed\xC3", 1, 0)}); },
         "Player save field 'Inventory.Slots[0].ItemId' cannot be written: its text is not valid UTF-8."},
        {"encoded surrogate", [](PlayerSaveData& d) { d.DiscoveredZombieIds = SaveTrees::ListOf<std::string>({"\xED\xA0\x80"}); },
         "'DiscoveredZombieIds[0]' cannot be written"},
    };
    for (const auto& c : cases) {
        PlayerSaveData data;
        c.Spoil(data);
        try {
            serializer.Serialize(data);
            ADD_FAILURE() << "written: " << c.Name;
        } catch (const Engine::InvalidDataError& error) {
            EXPECT_NE(std::string(error.what()).find(c.Message), std::string::npos) << c.Name << ": " << error.what();
        }
    }
}

TEST_F(PlayerSaveJsonSerializerTest, TextsWithQuotesControlsAndNonLatinLettersRoundTrip) {
    PlayerSaveData data;
    // The zero character is added as a separate char, because building a string from a literal
    // stops at the first zero byte and would lose the rest.
    const std::string awkward = std::string("quote\" back\\ nul") + '\0' + " \x1f tab\t ёжик 草 🌱";
    data.DiscoveredZombieIds = SaveTrees::ListOf<std::string>({awkward});
    const std::string text = serializer.Serialize(data);
    EXPECT_NE(text.find("\\u0000"), std::string::npos);
    EXPECT_NE(text.find("\\u001f"), std::string::npos);
    // The comparison covers the full length of the string, so text cut off at the zero character
    // would fail.
    EXPECT_EQ((*Read(text).DiscoveredZombieIds)[0], awkward);
}

} // namespace
