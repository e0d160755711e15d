/*
 * Runs a real zombie along a short lane and checks walking, door contact, damage, slows, wind
 * pushes and eating. Each test places the zombie at a chosen z, advances whole frames and compares
 * positions, counters and timers. The path points and their column tags decide which plants count
 * as ahead, while the distances decide when contact or a bite happens. At speed 1 the distance
 * walked equals the seconds run, which most of the expected numbers rely on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"

namespace {

using Runtime::Enemy::Simple::SimpleEnemy;

// A straight lane along -z: columns 2, 1, 0 at z = -4, -6, -8 and the door target at z = -12.
class ZombieTest : public EnemyWorld {
protected:
    std::vector<Engine::Transform*> path;
    // One tag for each path point; -1 marks the door, which is no plant column.
    std::vector<int> columns{2, 1, 0, -1};

    void SetUp() override {
        // The base has to load the scene first, because Point creates its objects in it.
        EnemyWorld::SetUp();
        path = {Point("c2", {0, 0, -4}), Point("c1", {0, 0, -6}), Point("c0", {0, 0, -8}), Point("door", {0, 0, -12})};
    }
};

TEST_F(ZombieTest, ReachingTheDoorCallsItOnceAndTheZombieStays) {
    SimpleEnemy& zombie = Zombie({0, 0, -11.3f}, path, columns);
    // Half a second at speed 1 covers at most 0.5, to about z = -11.8, so contact happens before
    // the zombie stands on the door point at -12.
    Frames(30);
    EXPECT_EQ(door.Entered, 1);
    EXPECT_TRUE(zombie.DoorContactTriggered());
    EXPECT_TRUE(zombie.IsAlive());
    // An index equal to the path's size, 4, means that no point is left to walk to.
    EXPECT_EQ(zombie.PathIndex(), 4);
    EXPECT_EQ(zombie.CurrentColumnIndex(), -1);
    EXPECT_TRUE(zombie.IsAttackingDoor());
    const glm::vec3 at = zombie.GetTransform().Position();
    // A second half second in contact must neither report the door again nor move the zombie.
    Frames(30);
    EXPECT_EQ(door.Entered, 1);
    EXPECT_FLOAT_EQ(zombie.GetTransform().Position().z, at.z);
}

TEST_F(ZombieTest, BadDamageIsIgnored) {
    SimpleEnemy& zombie = Zombie({0, 0, 0}, path, columns);
    int changes = 0;
    const Engine::Subscription kept42 = zombie.HealthChanged.Add([&](SimpleEnemy&, bool) { ++changes; });
    // Zero, negative, NaN and infinite amounts are all refused as a whole: health stays at 10 and
    // no change is reported.
    for (float damage : {0.0f, -1.0f, NAN, INFINITY, -INFINITY}) {
        zombie.ApplyDamage(damage);
        EXPECT_FLOAT_EQ(zombie.CurrentHealth(), 10.0f) << damage;
    }
    EXPECT_EQ(changes, 0);
    int deaths = 0;
    const Engine::Subscription kept49 = zombie.Died.Add([&](SimpleEnemy&) { ++deaths; });
    // Keeps the object after death so that its state can still be read.
    zombie.DestroyOnDeath = false;
    zombie.ApplyDamage(4);
    EXPECT_FLOAT_EQ(zombie.CurrentHealth(), 6.0f);
    // Takes the remaining 6 health at once. The later hit and the second Defeat meet a dead
    // zombie, so Died is raised only once.
    zombie.Defeat();
    zombie.ApplyDamage(3);
    zombie.Defeat();
    EXPECT_FLOAT_EQ(zombie.CurrentHealth(), 0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_FALSE(zombie.Enabled());
}

TEST_F(ZombieTest, SlowsMergeToTheStrongestAndLongest) {
    SimpleEnemy& zombie = Zombie({0, 0, 0}, path, columns);
    zombie.ApplySlow(0.5f, 1.0f);
    // Strength and duration are merged separately: the smaller multiplier, 0.5, comes from the
    // first slow and the longer time, 3 s, from the second.
    zombie.ApplySlow(0.8f, 3.0f);
    EXPECT_FLOAT_EQ(zombie.MovementSpeedMultiplier(), 0.5f);
    EXPECT_FLOAT_EQ(zombie.MovementSlowRemaining(), 3.0f);
    // 0.01 is raised to the lowest allowed multiplier, 0.05, and its shorter time does not cut the
    // 3 s.
    zombie.ApplySlow(0.01f, 1.0f);
    EXPECT_FLOAT_EQ(zombie.MovementSpeedMultiplier(), 0.05f);
    // A multiplier of 1 or more, or NaN, is no slow at all, so its 10 s must not extend the
    // running one.
    for (float ignored : {1.0f, 2.0f, NAN}) {
        zombie.ApplySlow(ignored, 10.0f);
        EXPECT_FLOAT_EQ(zombie.MovementSlowRemaining(), 3.0f) << ignored;
    }
    // A slow of no duration or of endless duration is dropped too, although 0.3 would be a valid
    // strength.
    zombie.ApplySlow(0.3f, 0.0f);
    zombie.ApplySlow(0.3f, INFINITY);
    EXPECT_FLOAT_EQ(zombie.MovementSlowRemaining(), 3.0f);
    // 186 frames run just past the 3 s, after which multiplier and timer are both back to normal.
    Seconds(3.1f);
    EXPECT_FLOAT_EQ(zombie.MovementSpeedMultiplier(), 1.0f);
    EXPECT_FLOAT_EQ(zombie.MovementSlowRemaining(), 0.0f);
}

TEST_F(ZombieTest, WindPushesBackAlongTheRouteAndNeedsWalkingToRecover) {
    struct Case {
        float progress;
        float pushedTo;
        float recovery;
    };
    // From 10 a push of 4 lands at 6. From 1 it would land at -3, but the route's start holds it
    // at 0.
    for (const Case c : {Case{10, 6, 6}, Case{1, 0, 3}}) {
        std::vector<Engine::Transform*> straight{Point("end", {0, 0, -30})};
        SimpleEnemy& zombie = Zombie({0, 0, -c.progress}, straight, {-1});
        // Route progress is measured from this origin, so a zombie at z = -10 has progress 10.
        zombie.SetPathOrigin({0, 0, 0});
        ASSERT_TRUE(zombie.TryApplyWindPush(4.0f, 0.5f)) << c.progress;
        EXPECT_FALSE(zombie.CanApplyWindPush(1.0f)) << "no second push while one runs";
        Seconds(0.5f);
        EXPECT_FALSE(zombie.IsBeingWindPushed());
        EXPECT_NEAR(zombie.RouteProgress(zombie.GetTransform().Position()), c.pushedTo, 0.05f) << c.progress;
        EXPECT_NEAR(zombie.WindRecoveryDistanceRemaining(), c.recovery, 0.05f);
        // Walks all but 0.3 of the recovery distance, for example 5.7 of 6, so the next push is
        // still refused. The half second after it covers more than the missing 0.3.
        Seconds((c.recovery - 0.3f) / zombie.MoveSpeed);
        EXPECT_FALSE(zombie.CanApplyWindPush(1.0f)) << c.progress;
        Seconds(0.5f);
        EXPECT_TRUE(zombie.CanApplyWindPush(1.0f)) << c.progress;
        // Each row starts without the previous zombie.
        Engine::Destroy(zombie.GetGameObject());
        Frames(1);
    }
}

TEST_F(ZombieTest, EatsTheFirstPlantAheadThenWalksOn) {
    TestPlant& plant = Plant(0, 2, {0, 0, -4}, 2.0f);
    SimpleEnemy& zombie = Zombie({0, 0, -3.6f}, path, columns);
    // The first bite comes at once, with no interval to wait through.
    Frames(2);
    EXPECT_EQ(plant.Bites, 1);
    EXPECT_TRUE(zombie.IsPlantTargetInEatDistance());
    const glm::vec3 eatingAt = zombie.GetTransform().Position();
    Seconds(1.0f);
    EXPECT_EQ(plant.Bites, 1) << "one bite every 1.5 s";
    EXPECT_EQ(zombie.GetTransform().Position(), eatingAt) << "an eating zombie does not move";
    // About 1.6 s have now passed since the start, beyond the 1.5 s interval, so the second bite
    // falls and uses up the plant's 2 health.
    Seconds(0.6f);
    EXPECT_EQ(plant.Bites, 2);
    EXPECT_FALSE(plant.IsAlive());
    Seconds(0.5f);
    EXPECT_LT(zombie.GetTransform().Position().z, eatingAt.z - 0.3f) << "it walks on after the plant died";
    EXPECT_EQ(zombie.PlantTarget(), nullptr);
}

TEST_F(ZombieTest, PlantsOfOtherLanesOrBehindAreNeverBitten) {
    // Stands right on the zombie's path, so only its lane number keeps it from being bitten.
    TestPlant& otherLane = Plant(1, 1, {0, 0, -6});
    // Only 0.4 behind the zombie, the same distance at which the eating test bites, so its column
    // has to rule it out.
    TestPlant& behind = Plant(0, 2, {0, 0, -4.2f});
    SimpleEnemy& zombie = Zombie({0, 0, -4.6f}, path, columns);
    // Index 1 puts the zombie in column 1, which makes column 2 a passed one.
    zombie.RestorePathIndex(1);
    EXPECT_EQ(zombie.CurrentColumnIndex(), 1);
    Frames(1);
    // Four seconds lead from -4.6 to about -8.6, past the points of columns 1 and 0.
    Seconds(4.0f);
    EXPECT_EQ(otherLane.Bites, 0);
    EXPECT_GE(zombie.PathIndex(), 2) << "it walked past column 1";
    EXPECT_EQ(behind.Bites, 0) << "a plant of a passed column is behind";
}

TEST_F(ZombieTest, AttackTempoZeroStopsAtThePlantWithoutBiting) {
    TestPlant& plant = Plant(0, 2, {0, 0, -4});
    SimpleEnemy& zombie = Zombie({0, 0, -3.6f}, path, columns);
    zombie.AttackTempo = 0.0f;
    // A tempo of 0 gives an endless interval, yet the plant still blocks the way.
    EXPECT_TRUE(std::isinf(zombie.EffectivePlantAttackInterval()));
    Seconds(3.0f);
    EXPECT_EQ(plant.Bites, 0);
    EXPECT_NEAR(zombie.GetTransform().Position().z, -3.6f, 1e-4);
}

TEST_F(ZombieTest, TimeScaleZeroFreezesEverything) {
    TestPlant& plant = Plant(0, 2, {0, 0, -4});
    SimpleEnemy& zombie = Zombie({0, 0, -1.0f}, path, columns);
    zombie.ApplySlow(0.5f, 1.0f);
    // Set after the slow, so there is a running timer that must stand still. TearDown restores the
    // scale.
    Engine::Time::SetTimeScale(0.0f);
    Seconds(3.0f);
    EXPECT_FLOAT_EQ(zombie.GetTransform().Position().z, -1.0f);
    EXPECT_FLOAT_EQ(zombie.MovementSlowRemaining(), 1.0f);
    EXPECT_EQ(plant.Bites, 0);
    EXPECT_FALSE(zombie.CanApplyWindPush(1.0f));
}

} // namespace
