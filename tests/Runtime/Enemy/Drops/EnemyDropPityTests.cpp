/*
 * Checks the chance arithmetic and the saved miss counters of EnemyDropPity with fixed random
 * numbers. Each roll draws its number from a lambda passed by the test, and the outcome is read
 * from the returned bool or from the counter list in the save. Rolls on one save build on each
 * other, so their order matters within a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"
#include "Runtime/Enemy/Drops/EnemyDropPity.h"

namespace {

using Infrastructure::Services::PlayerSaves::PlayerSaveData;
using Runtime::Enemy::Drops::EnemyDropPity;

// 0.999 fails against a chance of 0.97 but still passes at 1.0, so among the chances used here
// only a certain drop succeeds.
const auto Never = [] { return 0.999f; };

// The list must exist before this is called; a pair without an entry counts as 0 misses.
int Misses(const PlayerSaveData& save, const std::string& enemy, const std::string& reward) {
    for (const auto& r : *save.EnemyDropPity)
        if (r && r->EnemyTypeId == enemy && r->RewardItemId == reward) return r->Misses;
    return 0;
}

TEST(EnemyDropPityTest, ChanceGrowsPerMissToCertainty) {
    struct Case { int misses; float chance; };
    // 0.2 + 11 * 0.07 is 0.97; 12 misses would give 1.04 and are capped at 1. A negative count
    // reads as 0.
    for (const Case c : {Case{0, 0.2f}, {1, 0.27f}, {11, 0.97f}, {12, 1.0f}, {-4, 0.2f}})
        EXPECT_NEAR(EnemyDropPity::Chance(0.2f, 0.07f, c.misses), c.chance, 1e-5) << c.misses;
    EXPECT_FLOAT_EQ(EnemyDropPity::Chance(0.2f, -1.0f, 5), 0.2f);
    EXPECT_FLOAT_EQ(EnemyDropPity::Chance(NAN, 0.07f, 0), 0.0f);
}

TEST(EnemyDropPityTest, TheThirteenthRollAfterASuccessAlwaysDropsAndResetsTheCounter) {
    PlayerSaveData save;
    // The save starts with no list at all, so the first miss has to create it.
    save.EnemyDropPity.reset();
    for (int roll = 1; roll <= 12; ++roll) EXPECT_FALSE(EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, Never)) << roll;
    EXPECT_EQ(Misses(save, "cone", "pea_shooter"), 12);
    EXPECT_TRUE(EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, Never));
    EXPECT_TRUE(save.EnemyDropPity->empty()) << "a success removes the counter";
    // With the counter gone the chance is 0.2 again, and the number must be strictly below it:
    // 0.19 drops, 0.2 does not.
    EXPECT_TRUE(EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, [] { return 0.19f; }));
    EXPECT_FALSE(EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, [] { return 0.2f; }));
}

TEST(EnemyDropPityTest, CountersArePerZombieTypeAndReward) {
    PlayerSaveData save;
    EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, Never);
    EnemyDropPity::Roll(&save, "cone", "pea_shooter", 0.2f, 0.07f, Never);
    EnemyDropPity::Roll(&save, "bucket", "pea_shooter", 0.2f, 0.07f, Never);
    EXPECT_EQ(Misses(save, "cone", "pea_shooter"), 2) << "two options of one reward share a counter";
    EXPECT_EQ(Misses(save, "bucket", "pea_shooter"), 1);
    EXPECT_EQ(save.EnemyDropPity->size(), 2u);
}

TEST(EnemyDropPityTest, CounterStopsGrowingAndBadArgumentsFail) {
    PlayerSaveData save;
    // A chance of 0 without growth cannot drop, so this leaves the entry that the next line
    // overwrites.
    EnemyDropPity::Roll(&save, "cone", "r", 0.0f, 0.0f, Never);
    (*save.EnemyDropPity)[0]->Misses = 5000000;
    EnemyDropPity::Roll(&save, "cone", "r", 0.0f, 0.0f, Never);
    EXPECT_EQ(Misses(save, "cone", "r"), EnemyDropPity::MaxMisses + 1);
    EXPECT_THROW(EnemyDropPity::Roll(nullptr, "cone", "r", 0.2f, 0.07f, Never), Engine::ArgumentNullError);
    EXPECT_THROW(EnemyDropPity::Roll(&save, " ", "r", 0.2f, 0.07f, Never), Engine::ArgumentError);
    EXPECT_THROW(EnemyDropPity::Roll(&save, "cone", "", 0.2f, 0.07f, Never), Engine::ArgumentError);
}

} // namespace
