/*
 * Tests the builder that turns a material's output table into item stacks. Random numbers come
 * from a strict script, so a case fixes both the result and the number of draws. A roll checks the
 * group table, rolls the outputs and, when given a whole material, adds pity and progressive
 * rewards from counters the builder keeps between calls. These counters can be restored and
 * captured like a save. The last tests ask whether a chest could hold what a roll may give, and
 * what a chest still lacks.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Inventory/Inventory.h"
#include "Support/ScriptedRandom.h"

namespace {

using namespace Config::Inventory::Item;
using Runtime::Bioroot::BioRootOutputStackBuilder;
using Runtime::Inventory::Inventory;
using Runtime::Inventory::ItemStack;

// The stack limit matters in the storage tests: with 1, each piece needs its own slot, while the
// default of 20 lets small amounts share one.
std::shared_ptr<InventoryItemConfig> MakeItem(const std::string& id, int maxStack = 20) {
    auto item = std::make_shared<InventoryItemConfig>();
    item->SetName("Items/" + id);
    item->Id = id;
    item->Stackable = true;
    item->MaxStack = maxStack;
    return item;
}

// The defaults describe a sure output outside any group, of type Soil, which pity ignores. Tests
// override just the fields their case turns on.
BioRootMaterialOutput Output(const std::shared_ptr<InventoryItemConfig>& item, int amount, float chance = 1.0f,
                             int group = 0, float weight = 1.0f, BioRootOutputType type = BioRootOutputType::Soil) {
    BioRootMaterialOutput output;
    output.Item = item;
    output.Amount = amount;
    output.Chance = chance;
    output.RollGroup = group;
    output.Weight = weight;
    output.OutputType = type;
    return output;
}

BioRootRollGroupConfig Group(int id, BioRootRollSelectionMode mode, float dropChance = 1.0f) {
    return {id, mode, dropChance};
}

// Keeps the order of the stacks, so comparing against a list also checks the order in which the
// builder gives them.
std::vector<std::string> Names(const std::vector<ItemStack>& stacks) {
    std::vector<std::string> names;
    for (const ItemStack& stack : stacks) names.push_back(stack.Item()->Id + "x" + std::to_string(stack.Amount()));
    return names;
}

// The member order matters: the constructor hands random to builder, and members are built in the
// order they are declared, so random has to stay above builder.
class BioRootRollTest : public ::testing::Test {
protected:
    BioRootRollTest() : builder(random) {}

    std::shared_ptr<InventoryItemConfig> soil = MakeItem("soil");
    std::shared_ptr<InventoryItemConfig> seedA = MakeItem("seed_a");
    std::shared_ptr<InventoryItemConfig> seedB = MakeItem("seed_b");
    std::shared_ptr<InventoryItemConfig> culture = MakeItem("culture");
    std::shared_ptr<InventoryItemConfig> bonus = MakeItem("bonus");
    // A draw past the script fails the test.
    TestSupport::ScriptedRandom random{TestSupport::ScriptedRandom().Strict()};
    BioRootOutputStackBuilder builder;
};

// The number of draws is checked as well as the result, because one draw too many shifts the
// numbers for everything rolled after it.
TEST_F(BioRootRollTest, EachModeRollsFromTheScriptedSourceWithItsOwnDraws) {
    using Mode = BioRootRollSelectionMode;
    // The numbers are used up from left to right, and draws is the exact count a roll may take.
    struct Case {
        const char* name;
        std::vector<BioRootMaterialOutput> outputs;
        std::vector<BioRootRollGroupConfig> groups;
        std::vector<float> numbers;
        std::vector<std::string> expected;
        int draws;
    };
    // A draw succeeds when it is below the chance: 0.4 passes 0.5, and 0.5 itself misses. A
    // weighted pick scales the draw by the total weight. With weights 1 and 3, 0.3 gives 1.2, past
    // the first output, so the second wins; 0.2 gives 0.8 and the first wins. The ends need care:
    // a draw of 0 must not land on a leading weight of 0, and a draw of 1 must not fall off the
    // end.
    const std::vector<Case> cases = {
        {"ungrouped: sure outputs draw nothing, a chance draws once", {Output(soil, 2), Output(seedA, 1, 0.5f)}, {}, {0.4f},
         {"soilx2", "seed_ax1"}, 1},
        {"ungrouped: a miss", {Output(seedA, 1, 0.5f)}, {}, {0.5f}, {}, 1},
        {"ungrouped: chance 0 never draws", {Output(seedA, 1, 0.0f)}, {}, {}, {}, 0},
        {"independent: every output rolls", {Output(seedA, 1, 0.5f, 1), Output(seedB, 1, 0.5f, 1)}, {Group(1, Mode::Independent)},
         {0.1f, 0.9f}, {"seed_ax1"}, 2},
        {"first successful: stops at the first success",
         {Output(seedA, 1, 0.5f, 1), Output(seedB, 1, 0.5f, 1), Output(culture, 1, 0.5f, 1)},
         {Group(1, Mode::FirstSuccessful)}, {0.9f, 0.2f}, {"seed_bx1"}, 2},
        {"weighted one: drop chance 1 draws only the pick", {Output(seedA, 1, 1, 1, 1), Output(seedB, 1, 1, 1, 3)},
         {Group(1, Mode::WeightedOne)}, {0.3f}, {"seed_bx1"}, 1},
        {"weighted one: a drop chance below 1 draws first", {Output(seedA, 1, 1, 1, 1), Output(seedB, 1, 1, 1, 3)},
         {Group(1, Mode::WeightedOne, 0.5f)}, {0.4f, 0.2f}, {"seed_ax1"}, 2},
        {"weighted one: a missed drop draws once", {Output(seedA, 1, 1, 1, 1)}, {Group(1, Mode::WeightedOne, 0.5f)}, {0.5f}, {}, 1},
        {"weighted one: drop chance 0 draws nothing", {Output(seedA, 1, 1, 1, 1)}, {Group(1, Mode::WeightedOne, 0.0f)}, {}, {}, 0},
        {"weighted one: all weights 0 draw only the drop", {Output(seedA, 1, 1, 1, 0), Output(seedB, 1, 1, 1, 0)},
         {Group(1, Mode::WeightedOne, 0.5f)}, {0.1f}, {}, 1},
        {"weighted one: own chances play no part", {Output(seedA, 1, 0.0f, 1, 1)}, {Group(1, Mode::WeightedOne)}, {0.7f},
         {"seed_ax1"}, 1},
        {"weighted one: a draw of 0 skips weight-0 outputs", {Output(culture, 1, 1, 1, 0), Output(seedA, 1, 1, 1, 2), Output(seedB, 1, 1, 1, 2)},
         {Group(1, Mode::WeightedOne)}, {0.0f}, {"seed_ax1"}, 1},
        {"weighted one: a draw of 1 takes the last of positive weight",
         {Output(seedA, 1, 1, 1, 2), Output(seedB, 1, 1, 1, 2), Output(culture, 1, 1, 1, 0)}, {Group(1, Mode::WeightedOne)},
         {1.0f}, {"seed_bx1"}, 1},
        {"groups follow the ungrouped outputs in array order",
         {Output(seedA, 1, 1, 2), Output(soil, 3), Output(culture, 1, 1, 1)},
         {Group(1, Mode::Independent), Group(2, Mode::Independent)}, {}, {"soilx3", "culturex1", "seed_ax1"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The random source is shared by all cases, so each one loads its own numbers and starts
        // counting draws anew.
        random.Reset(c.numbers);
        const auto rolled = builder.Roll(c.outputs, c.groups);
        EXPECT_EQ(Names(rolled), c.expected);
        EXPECT_EQ(random.Draws(), c.draws);
        for (const ItemStack& stack : rolled) EXPECT_EQ(stack.Quality(), ItemQuality::Common);
    }
    // An absent list is not an error, unlike a broken group table: it gives an empty result.
    EXPECT_TRUE(builder.Roll(std::nullopt, std::nullopt).empty());
}

// The first table fails although its output uses no group, so the groups are checked by
// themselves. In the second, index 1 is the place of the output in its list, and 4 is the group it
// asks for.
TEST_F(BioRootRollTest, BrokenGroupTablesThrowTheirMessages) {
    using Mode = BioRootRollSelectionMode;
    struct Case {
        const char* name;
        std::vector<BioRootMaterialOutput> outputs;
        std::vector<BioRootRollGroupConfig> groups;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"repeated group", {Output(soil, 1)}, {Group(2, Mode::Independent), Group(2, Mode::WeightedOne)},
         "BioRoot roll group 2 is configured more than once."},
        {"missing group", {Output(soil, 1), Output(seedA, 1, 1, 4)}, {Group(1, Mode::Independent)},
         "BioRoot output at index 1 references missing roll group 4."},
    };
    Inventory chest;
    chest.ConfigureSlots(2, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The try block is used because the message text is compared; an exception macro that
        // looks at the type alone would let a wrong text pass.
        try {
            builder.Roll(c.outputs, c.groups);
            ADD_FAILURE() << "no throw";
        } catch (const std::logic_error& error) {
            EXPECT_EQ(error.what(), c.message);
        }
        // The storage check must refuse the same tables, so a broken one is caught before a roll
        // is ever made.
        EXPECT_THROW(builder.CanStoreAllPossibleRolls(c.outputs, c.groups, &chest), std::logic_error);
    }
    // The cast makes a mode outside the known ones. It must end in an exception, since a silently
    // skipped group would look like bad luck.
    const std::vector<BioRootRollGroupConfig> unknown{Group(1, static_cast<Mode>(7))};
    try {
        builder.Roll(std::vector<BioRootMaterialOutput>{Output(seedA, 1, 1, 1)}, unknown);
        ADD_FAILURE() << "no throw";
    } catch (const std::out_of_range& error) {
        // The exception's text is searched in pieces: the field, the value and the reason must be
        // there, but their order and the words between them are left open.
        const std::string message = error.what();
        EXPECT_NE(message.find("SelectionMode"), std::string::npos) << message;
        EXPECT_NE(message.find("7"), std::string::npos) << message;
        EXPECT_NE(message.find("Unsupported BioRoot roll selection mode."), std::string::npos) << message;
    }
}

// ---- pity ----

class BioRootPityTest : public BioRootRollTest {
protected:
    // The counters are kept per pair of material id and reward id, so this id has to match the one
    // used in Misses and in the restored saves.
    BioRootPityTest() {
        material.SetName("Items/Corpse");
        material.Id = "corpse";
    }
    // Replaces the script but not the builder, so the miss counts carry over from call to call.
    // That is how a test plays several jobs in a row.
    std::vector<std::string> RollMaterial(std::vector<float> numbers) {
        random.Reset(numbers);
        return Names(builder.Roll(&material));
    }
    int Misses(const std::string& reward) const { return builder.DropPity().GetMisses("corpse", reward); }

    BioRootMaterialItemConfig material;
};

TEST_F(BioRootPityTest, AMissedSeedIsForcedOnTheTenthCountedAttempt) {
    // The base chance is 0.1 and the type is Seed, which makes the output eligible for pity. The
    // outer braces fill the optional, the inner ones the list.
    material.Outputs = {{Output(seedA, 1, 0.1f, 0, 1, BioRootOutputType::Seed)}};
    // Nine misses: the own chance misses (0.9), then the pity's 7 % .. 63 % misses (0.99).
    for (int job = 1; job <= 9; ++job) {
        EXPECT_TRUE(RollMaterial({0.9f, 0.99f}).empty()) << job;
        EXPECT_EQ(Misses("seed_a"), job);
    }
    // The tenth: the base roll misses, the pity grants without a draw.
    EXPECT_EQ(RollMaterial({0.9f}), std::vector<std::string>{"seed_ax1"});
    // One draw means that only the base roll asked for a number. The script held no second one, so
    // a pity draw here would fail the test.
    EXPECT_EQ(random.Draws(), 1);
    EXPECT_EQ(Misses("seed_a"), 0);

    // A pity draw below a x 0.07 grants early: the third attempt needs below 0.21.
    RollMaterial({0.9f, 0.99f});
    RollMaterial({0.9f, 0.99f});
    // Two misses came before, so the pity chance is 3 x 0.07 = 0.21 and 0.2 passes. One attempt
    // earlier it was 0.14, and the same draw would have missed.
    EXPECT_EQ(RollMaterial({0.9f, 0.2f}), std::vector<std::string>{"seed_ax1"});
    EXPECT_EQ(Misses("seed_a"), 0);

    // A normal roll resets the count.
    RollMaterial({0.9f, 0.99f});
    EXPECT_EQ(Misses("seed_a"), 1);
    // 0.05 is below the base chance of 0.1, so the seed drops by itself. Pity is not asked, which
    // is why one number is enough.
    EXPECT_EQ(RollMaterial({0.05f}), std::vector<std::string>{"seed_ax1"});
    EXPECT_EQ(Misses("seed_a"), 0);
}

// Shows which outputs pity looks at, in which cases a miss is counted, and that two rows for one
// reward share a single count.
TEST_F(BioRootPityTest, PityServesOnlyEligibleSeedsAndCulturesOncePerReward) {
    using Mode = BioRootRollSelectionMode;
    struct Case {
        const char* name;
        std::vector<BioRootMaterialOutput> outputs;
        std::vector<BioRootRollGroupConfig> groups;
        std::vector<float> numbers;
        std::vector<std::string> expected;
        // A count of 0 can mean a success or an output that was not considered; the expected items
        // and the numbers used tell the two apart.
        int cultureMisses;
        int seedMisses;
    };
    const auto cultureOut = [&](float chance, int group, float weight) {
        return Output(culture, 1, chance, group, weight, BioRootOutputType::Culture);
    };
    const auto seedOut = [&](float chance, int group, float weight) {
        return Output(seedA, 1, chance, group, weight, BioRootOutputType::Seed);
    };
    // When the weighted group drops nothing, 0.9 misses the 0.5 drop and seed and culture then
    // each fail a pity draw of 0.99, so both count 1. The doubled culture makes two base draws but
    // one pity draw, and its count is 1, not 2. When the weighted group gave the seed, the culture
    // gets neither a pity draw nor a miss.
    const std::vector<Case> cases = {
        {"soil never takes part", {Output(soil, 1, 0.5f)}, {}, {0.9f}, {}, 0, 0},
        {"chance 0 is not eligible", {cultureOut(0.0f, 0, 1)}, {}, {}, {}, 0, 0},
        {"a weighted culture is blocked while its group gave something",
         {seedOut(1, 1, 1), cultureOut(1, 1, 1)}, {Group(1, Mode::WeightedOne)}, {0.1f}, {"seed_ax1"}, 0, 0},
        {"an independent group does not block",
         {seedOut(1, 1, 1), cultureOut(0.5f, 1, 1)}, {Group(1, Mode::Independent)}, {0.9f, 0.99f}, {"seed_ax1"}, 1, 0},
        {"a weighted group that gave nothing counts a miss",
         {seedOut(1, 1, 1), cultureOut(1, 1, 1)}, {Group(1, Mode::WeightedOne, 0.5f)}, {0.9f, 0.99f, 0.99f}, {}, 1, 1},
        {"the same reward twice is handled once",
         {cultureOut(0.5f, 0, 1), cultureOut(0.5f, 0, 1)}, {}, {0.9f, 0.9f, 0.99f}, {}, 1, 0},
        {"a weighted output of weight 0 is not eligible",
         {cultureOut(1, 1, 0)}, {Group(1, Mode::WeightedOne)}, {}, {}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restoring an absent list empties the counters. Without it, misses from one case would
        // raise the chances and counts of the next.
        builder.DropPity().Restore(std::nullopt);
        material.Outputs = c.outputs;
        material.RollGroups = c.groups;
        EXPECT_EQ(RollMaterial(c.numbers), c.expected);
        // The strict script catches a draw too many; this catches a draw too few.
        EXPECT_TRUE(random.Left() == 0) << "draws left over";
        EXPECT_EQ(Misses("culture"), c.cultureMisses);
        EXPECT_EQ(Misses("seed_a"), c.seedMisses);
    }
}

TEST_F(BioRootPityTest, AnExclusiveGroupGetsAtMostOnePityRewardPerRoll) {
    material.Outputs = {{Output(seedA, 1, 1, 1, 1, BioRootOutputType::Seed), Output(culture, 1, 1, 1, 1, BioRootOutputType::Culture)}};
    material.RollGroups = {{Group(1, BioRootRollSelectionMode::WeightedOne, 0.5f)}};
    using Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData;
    // With 9 misses each, both rewards would be due on the next counted attempt, so only the
    // exclusive group can hold one of them back.
    builder.DropPity().Restore({{BioRootDropPitySaveData{"corpse", "seed_a", 9}, BioRootDropPitySaveData{"corpse", "culture", 9}}});
    // The drop misses; the seed is forced, and the culture is then blocked by it.
    EXPECT_EQ(RollMaterial({0.9f}), std::vector<std::string>{"seed_ax1"});
    // A blocked reward is neither counted nor reset. The culture keeps its 9 and stays due for a
    // later roll.
    EXPECT_EQ(Misses("culture"), 9);
}

// 25 is cut to 9, the highest count before a sure reward. Entries with a count of 0 or a blank id
// and null entries are dropped. Of the two crawler cultures the later one wins, so 5 replaces 3.
// The capture then puts crawler before zombie, although zombie was saved first.
TEST_F(BioRootPityTest, PityRestoresClampedAndCapturesSorted) {
    using Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData;
    using Infrastructure::Services::PlayerSaves::NullableList;
    // The list has to be created in place; an absent list would have nothing to push into.
    NullableList<BioRootDropPitySaveData> saved{std::in_place};
    saved->push_back(BioRootDropPitySaveData{"zombie", "seed", 25});
    saved->push_back(BioRootDropPitySaveData{"crawler", "culture", 3});
    saved->push_back(BioRootDropPitySaveData{"crawler", "seed", 0});
    saved->push_back(BioRootDropPitySaveData{" ", "seed", 4});
    saved->push_back(std::nullopt);
    saved->push_back(BioRootDropPitySaveData{"crawler", "culture", 5});
    builder.DropPity().Restore(saved);
    const auto captured = builder.DropPity().Capture();
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0], (BioRootDropPitySaveData{"crawler", "culture", 5}));
    EXPECT_EQ(captured[1], (BioRootDropPitySaveData{"zombie", "seed", 9}));

    // 9 restored: the next counted attempt is the guaranteed one.
    material.Id = "zombie";
    const auto seed = MakeItem("seed");
    material.Outputs = {{Output(seed, 1, 0.1f, 0, 1, BioRootOutputType::Seed)}};
    // A single draw is scripted: the base roll misses 0.1, and the restored count makes the reward
    // sure without a second number.
    EXPECT_EQ(RollMaterial({0.9f}), std::vector<std::string>{"seedx1"});
}

// ---- progressive reward ----

TEST_F(BioRootPityTest, TheProgressiveRewardIsSureForTheFirstJobsThenGrowsWithMisses) {
    // The reward starts at 0.2, grows by 0.07 with each miss, and is sure for the first 3 jobs.
    material.ProgressiveReward = BioRootProgressiveReward{bonus, 0.2f, 0.07f, 3};
    // The empty script proves that a sure reward takes no number; a draw here would fail the test.
    for (int job = 1; job <= 3; ++job) EXPECT_EQ(RollMaterial({}), std::vector<std::string>{"bonusx1"}) << job;
    // Job 4 on: 20 %, then 27 %, 34 % ...
    EXPECT_TRUE(RollMaterial({0.2f}).empty());
    EXPECT_TRUE(RollMaterial({0.3f}).empty());
    // Two misses make the chance 0.2 + 2 x 0.07 = 0.34, so 0.33 wins. The win sets the chance back
    // to 0.2, which is why 0.25 misses on the next job.
    EXPECT_EQ(RollMaterial({0.33f}), std::vector<std::string>{"bonusx1"});
    EXPECT_TRUE(RollMaterial({0.25f}).empty());
    const auto& state = builder.ProgressiveRewards().States().front();
    // Three sure jobs and four rolled ones make 7. Completed counts wins and misses alike, while
    // Misses holds just the one since the last win.
    EXPECT_EQ(state.Completed, 7);
    EXPECT_EQ(state.Misses, 1);
    // Twelve misses in a row reach 100 %, with no draw.
    using Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData;
    // 40 completed jobs are well past the sure ones, so the result rests on the misses: 0.2 + 12 x
    // 0.07 = 1.04. With 11 it would be 0.97 and still need a draw.
    builder.ProgressiveRewards().Restore({{BioRootProgressiveRewardSaveData{"corpse", "bonus", 40, 12}}});
    EXPECT_EQ(RollMaterial({}), std::vector<std::string>{"bonusx1"});
}

// For a repeated pair the first entry is kept, the reverse of the pity counters. Its -4 jobs
// become 0 and its 200000 misses become 100000. The entry with an empty id is dropped, and the -1
// of the last one becomes 0.
TEST_F(BioRootPityTest, ProgressiveStatesRestoreOncePerPairWithinBounds) {
    using Infrastructure::Services::PlayerSaves::BioRootProgressiveRewardSaveData;
    using Infrastructure::Services::PlayerSaves::NullableList;
    NullableList<BioRootProgressiveRewardSaveData> saved{std::in_place};
    saved->push_back(BioRootProgressiveRewardSaveData{"a", "r", -4, 200000});
    saved->push_back(BioRootProgressiveRewardSaveData{"a", "r", 9, 9});
    saved->push_back(BioRootProgressiveRewardSaveData{"", "r", 1, 1});
    saved->push_back(BioRootProgressiveRewardSaveData{"b", "r", 2, -1});
    builder.ProgressiveRewards().Restore(saved);
    const auto captured = builder.ProgressiveRewards().Capture();
    ASSERT_EQ(captured.size(), 2u);
    EXPECT_EQ(captured[0], (BioRootProgressiveRewardSaveData{"a", "r", 0, 100000}));
    EXPECT_EQ(captured[1], (BioRootProgressiveRewardSaveData{"b", "r", 2, 0}));
}

// ---- storage check ----

TEST_F(BioRootRollTest, TheStorageCheckTriesEveryCombinationOfTheExclusiveGroups) {
    using Mode = BioRootRollSelectionMode;
    const auto item = [](int i) { return MakeItem("item" + std::to_string(i), 1); };
    std::vector<std::shared_ptr<InventoryItemConfig>> items;
    // Six different items with a stack limit of 1, so no two of them can share a slot and the
    // number of items equals the number of slots needed.
    for (int i = 0; i < 6; ++i) items.push_back(item(i));
    std::vector<BioRootMaterialOutput> outputs;
    for (int i = 0; i < 3; ++i) outputs.push_back(Output(items[static_cast<std::size_t>(i)], 1, 1, 1));
    for (int i = 3; i < 6; ++i) outputs.push_back(Output(items[static_cast<std::size_t>(i)], 1, 0.5f, 2));
    const std::vector<BioRootRollGroupConfig> groups{Group(1, Mode::WeightedOne), Group(2, Mode::FirstSuccessful)};

    Inventory chest;
    chest.ConfigureSlots(2, 2);
    EXPECT_TRUE(builder.CanStoreAllPossibleRolls(outputs, groups, &chest));
    // Each group counts as four choices, one of its three outputs or none, and 4 x 4 = 16. As all
    // of them fit, the search has to go through the full set.
    EXPECT_EQ(builder.LastCombinationsTried(), 16);

    // One slot taken: the first pair (one of each group) no longer fits, and the search stops there.
    ASSERT_TRUE(chest.TryAdd(soil.get(), 1));
    // Soil is a different item, so it blocks one of the two slots for good. One failing
    // combination settles the answer.
    EXPECT_FALSE(builder.CanStoreAllPossibleRolls(outputs, groups, &chest));
    EXPECT_LT(builder.LastCombinationsTried(), 16);

    // Groups that can give nothing are left out; an absent output list or chest is refused.
    chest.Clear();
    const std::vector<BioRootRollGroupConfig> silent{Group(1, Mode::WeightedOne, 0.0f), Group(2, Mode::FirstSuccessful)};
    auto quiet = outputs;
    for (int i = 3; i < 6; ++i) quiet[static_cast<std::size_t>(i)].Chance = 0.0f;
    // Group 1 has a drop chance of 0 and the outputs of group 2 a chance of 0, so what is left is
    // the single combination that gives nothing.
    EXPECT_TRUE(builder.CanStoreAllPossibleRolls(quiet, silent, &chest));
    EXPECT_EQ(builder.LastCombinationsTried(), 1);
    EXPECT_FALSE(builder.CanStoreAllPossibleRolls(std::nullopt, groups, &chest));
    // Without a chest there is nowhere to store anything, so the answer is no and not a crash.
    EXPECT_FALSE(builder.CanStoreAllPossibleRolls(outputs, groups, nullptr));
}

// The two overloads answer different questions: one looks at the outputs and groups alone, the
// other at the whole material with its progressive reward.
TEST_F(BioRootRollTest, TheMaterialCheckReservesRoomForTheProgressiveReward) {
    BioRootMaterialItemConfig material;
    material.Id = "corpse";
    const auto lump = MakeItem("lump", 1);
    material.Outputs = {{Output(soil, 1), Output(lump, 1)}};
    Inventory chest;
    chest.ConfigureSlots(2, 2);
    // Soil and lump need one slot each, which is exactly what the chest has.
    EXPECT_TRUE(builder.CanStoreAllPossibleRolls(material, &chest));
    // Soil and lump fill both slots: with a reward the first jobs could never be stored.
    material.ProgressiveReward = BioRootProgressiveReward{bonus};
    // This overload never sees the reward, so its answer stays true. A caller about to start a job
    // needs the material overload, which counts a third stack for two slots.
    EXPECT_TRUE(builder.CanStoreAllPossibleRolls(material.Outputs, material.RollGroups, &chest));
    EXPECT_FALSE(builder.CanStoreAllPossibleRolls(material, &chest));
}

TEST_F(BioRootRollTest, MissingAndPotentialStacksCountWhatIsThere) {
    // The last output has no item. It must be skipped in all the results below, not turned into a
    // stack of nothing.
    const std::optional<std::vector<BioRootMaterialOutput>> outputs{{Output(soil, 3), Output(seedA, 1), Output(nullptr, 2)}};
    Inventory chest;
    chest.ConfigureSlots(4, 2);
    ASSERT_TRUE(chest.TryAdd(soil.get(), 1));
    // The chest already holds 1 of the 3 soil, so 2 are missing; it has no seed, so the full 1 is.
    EXPECT_EQ(Names(builder.GetMissingStacks(outputs, &chest)), (std::vector<std::string>{"soilx2", "seed_ax1"}));
    // The soil is split into 2 and 1 on purpose: amounts are added up per item before comparing,
    // so 2 + 1 covers the 3 asked for.
    const std::vector<ItemStack> pending{ItemStack(soil.get(), 2), ItemStack(soil.get(), 1), ItemStack(seedA.get(), 1)};
    EXPECT_TRUE(builder.GetMissingStacks(outputs, pending).empty());
    // Potential stacks are the full amounts of the table; what a chest or a waiting batch already
    // holds is not subtracted.
    EXPECT_EQ(Names(builder.GetPotentialStacks(outputs)), (std::vector<std::string>{"soilx3", "seed_ax1"}));
}

} // namespace
