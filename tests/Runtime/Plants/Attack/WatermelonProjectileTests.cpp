/*
 * Follows a lobbed shell from the arithmetic of its arc to its splash and its pool. The trajectory
 * and sphere tests are plain calculations without a scene. The shell tests take a shell from the
 * pool, launch it along a finished arc, and run time until it lands. Landing raises Impacted, hits
 * the targets within the radius, shows an impact object and returns the shell to the pool.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Runtime/Plants/Attack/MortarTrajectory.h"
#include "Runtime/Plants/Attack/PooledWatermelonImpact.h"
#include "Runtime/Plants/Attack/WatermelonProjectile.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Attack::MortarTrajectory;
using Runtime::Plants::Attack::WatermelonProjectile;
using Runtime::Plants::Attack::WatermelonProjectilePool;

TEST(MortarTrajectoryTest, TheLongerOfClimbAndCrossingDecidesAndTheArcEndsAtItsEnd) {
    const MortarTrajectory arc({0, 0, 0}, {8, 0, 0}, 8.0f, 1.2f, 15.0f);
    // Climb and fall 2 x sqrt(2 x 1.2 / 15) = 0.8 s; crossing 1 s.
    EXPECT_NEAR(arc.Duration, 1.0f, 1e-5f);
    const glm::vec3 end = arc.PositionUnclamped(arc.Duration);
    EXPECT_NEAR(glm::length(end - glm::vec3(8, 0, 0)), 0.0f, 1e-4f);
    // With equal end heights the top of the arc is gravity x duration² / 8, here 15 / 8 = 1.875.
    // The longer crossing time lifts it above the requested clearance of 1.2.
    EXPECT_GT(arc.Position(0.5f).y, 1.2f);
    // Position holds at the end of the arc for later times.
    EXPECT_EQ(arc.Position(5.0f), arc.Position(arc.Duration));
    // A near target: the clearance decides.
    const MortarTrajectory near({0, 0, 0}, {1, 0, 0}, 8.0f, 1.2f, 15.0f);
    // Crossing one unit at speed 8 takes 0.125 s, less than the 0.8 s of climb and fall.
    EXPECT_NEAR(near.Duration, 0.8f, 1e-5f);
    // Gravity and clearance have floors.
    const MortarTrajectory flat({0, 0, 0}, {0, 0, 0}, 0.0f, 0.0f, 0.0f);
    EXPECT_FLOAT_EQ(flat.Gravity, 0.1f);
    // The floors are 0.1 for gravity and 0.05 for clearance, which gives 2 x sqrt(1) = 2 s. They
    // keep the division by gravity defined when all inputs are zero.
    EXPECT_NEAR(flat.Duration, 2.0f * std::sqrt(2.0f * 0.05f / 0.1f), 1e-5f);
}

TEST(MortarTrajectoryTest, InterceptLeadsAWalkingTargetIgnoringItsClimb) {
    const glm::vec3 velocity{0, 3.0f, -1.0f};
    const MortarTrajectory arc = MortarTrajectory::Intercept({0, 0, 0}, {0, 0, 8}, velocity, 8.0f, 1.2f, 15.0f);
    EXPECT_NEAR(arc.End.y, 0.0f, 1e-6f);
    // The arc's end must agree with its own duration: the target walks 1 unit a second toward the
    // start, so T = (8 - T) / 8, about 0.89 s, and they meet near z = 7.11. That is longer than
    // the 0.8 s of climb and fall, so crossing decides.
    EXPECT_NEAR(arc.End.z, 8.0f - arc.Duration, 1e-3f);
}

TEST(SegmentHitsSphereTest, Cases) {
    struct Case {
        const char* Name;
        glm::vec3 A, B;
        bool Hits;
        glm::vec3 Contact;
    };
    // The contact is where the segment enters the sphere, or its start if that is already inside.
    // A miss reports the start as well, so the contact says nothing without the returned flag.
    const Case cases[] = {
        {"starts inside", {0, 0.5f, 0}, {0, 5, 0}, true, {0, 0.5f, 0}},
        {"crosses", {0, 5, 0}, {0, -5, 0}, true, {0, 1, 0}},
        {"stops short", {0, 5, 0}, {0, 2, 0}, false, {0, 5, 0}},
        {"passes beside", {3, 5, 0}, {3, -5, 0}, false, {3, 5, 0}},
        {"no length", {0, 5, 0}, {0, 5, 0}, false, {0, 5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Left unset on purpose for the check below: the method has to write it on a miss too.
        glm::vec3 contact;
        EXPECT_EQ(WatermelonProjectile::SegmentHitsSphere(c.A, c.B, {0, 0, 0}, 1.0f, contact), c.Hits);
        EXPECT_NEAR(glm::length(contact - c.Contact), 0.0f, 1e-5f);
    }
}

class WatermelonShellTest : public DefenderWorld {
protected:
    WatermelonProjectilePool& Pool() { return container->Resolve<WatermelonProjectilePool>(); }
    const Engine::Template* Shell() { return host.Templates().Find(Content::WatermelonShellTemplateName); }
    WatermelonProjectile& Launch(const MortarTrajectory& arc, float radius = 1.15f, Engine::Transform* owner = nullptr) {
        // Spawned at the start of the arc, so the shell does not jump when the flight begins.
        WatermelonProjectile* shell = Pool().Spawn(Shell(), arc.Start, glm::quat(1, 0, 0, 0));
        EXPECT_NE(shell, nullptr);
        shell->Launch(arc, 4.0f, radius, Engine::Layers::GetMask({"Enemy"}), owner, nullptr, 0.0f);
        return *shell;
    }
};

TEST_F(WatermelonShellTest, AShellWithoutAHeadFliesItsSecondAndSplashesOnceEachNeverOnPlants) {
    TestTarget& zombie = Target({8, -0.5f, 0});
    // A second collider of the same zombie.
    zombie.GetGameObject().CreateChild("Arm").AddComponent<Engine::BoxCollider>().GetGameObject().SetLayer(
        Engine::Layers::NameToLayer("Enemy"));
    TestTarget& beside = Target({8.8f, -0.5f, 0});
    Engine::GameObject& plantObject = scene->CreateGameObject("Plant");
    // The plant shares the layer the shell is aimed at and stands 0.5 from the impact, inside the
    // radius of 1.15. Neither mask nor distance spares it; being a plant has to.
    plantObject.SetLayer(Engine::Layers::NameToLayer("Enemy"));
    plantObject.GetTransform().SetPosition({8, 0, 0.5f});
    plantObject.AddComponent<Engine::BoxCollider>();
    auto& plant = plantObject.AddComponent<Runtime::Plants::Core::BasePlant>();

    const MortarTrajectory arc({0, 0, 0}, {8, 0, 0}, 8.0f, 1.2f, 15.0f);
    WatermelonProjectile& shell = Launch(arc);
    // A point off the arc, so an event that never fires fails the position check.
    glm::vec3 impact{-1.0f};
    auto keep = shell.Impacted.Add([&](const glm::vec3& point) { impact = point; });
    (void)keep;
    // The arc lasts 1 s, so the shell is still up at 0.95 s and down at 1.05 s.
    Seconds(0.95f);
    EXPECT_TRUE(shell.IsFlying());
    Seconds(0.1f);
    EXPECT_FALSE(shell.IsFlying());
    EXPECT_NEAR(glm::length(impact - glm::vec3(8, 0, 0)), 0.0f, 1e-3f);
    // One hit for two colliders: the splash counts targets, not colliders.
    EXPECT_EQ(zombie.Hits, 1);
    EXPECT_EQ(beside.Hits, 1);
    EXPECT_FLOAT_EQ(plant.CurrentHealth, plant.MaxHealth);
    EXPECT_EQ(Pool().CachedProjectiles(Shell()), 1);
    EXPECT_NE(scene->FindFirst<Runtime::Plants::Attack::PooledWatermelonImpact>(true), nullptr);
}

TEST_F(WatermelonShellTest, TheThirtyThirdReturnedShellIsDestroyedAndADisposedPoolSpawnsNothing) {
    std::vector<Engine::WeakRef<WatermelonProjectile>> shells;
    // All 33 are out at once, so none is a reused one; returned in order, the last meets a full
    // pool of 32.
    for (int i = 0; i < 33; ++i) shells.emplace_back(Pool().Spawn(Shell(), {0, 10, 0}, glm::quat(1, 0, 0, 0)));
    for (auto& shell : shells) Pool().Release(shell.Get());
    EXPECT_EQ(Pool().CachedProjectiles(Shell()), 32);
    EXPECT_EQ(shells.back().GetLive(), nullptr);
    ASSERT_NE(Pool().Root(), nullptr);
    EXPECT_EQ(Pool().Root()->Name(), WatermelonProjectilePool::RootName);
    Pool().Dispose();
    Frames(1);
    // A disposed pool answers with null instead of throwing, so callers must check what Spawn
    // returns.
    EXPECT_EQ(Pool().Spawn(Shell(), {0, 10, 0}, glm::quat(1, 0, 0, 0)), nullptr);
    // The first shell was cached and went with the pool; after a frame even Get, not just GetLive,
    // finds nothing.
    EXPECT_EQ(shells.front().Get(), nullptr);
    EXPECT_THROW(WatermelonProjectilePool(nullptr), Engine::ArgumentNullError);
}

} // namespace
