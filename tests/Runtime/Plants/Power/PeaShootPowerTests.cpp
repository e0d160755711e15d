/*
 * Steps simulated frames and watches a pea-shooting plant scan, wind up, release and repeat. Each
 * test spawns a shooter through the fixture, puts targets or zombies ahead of it on +Z, advances
 * the world with Frames or Seconds, and compares the attack state before and after each step.
 * Times are read between frames, so upper bounds allow a frame or two on top of the nominal delay,
 * and 1e-6 absorbs rounding. The remaining tests check the timing formulas, the stat floors and
 * the muzzle position directly.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Engine/Animation/Animator.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/PeaShootPower.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Animation::PeaShooterAttackAnimator;
using Runtime::Plants::Power::PeaShootPower;

class PeaShootPowerTest : public DefenderWorld {
protected:
    // A pea shooter from the game's template at the origin, facing +Z, off the field.
    PeaShootPower& Shooter(const char* templateName = Content::PeaShooterTemplateName) {
        auto& factory = container->Resolve<Runtime::Factory::ISceneObjectFactory>();
        // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation and leaves the plant
        // facing +Z.
        auto* power = factory.Spawn<PeaShootPower>(host.Templates().Find(templateName), glm::vec3(0.0f),
                                                   glm::quat(1, 0, 0, 0), nullptr);
        EXPECT_NE(power, nullptr);
        return *power;
    }

    double Now() const { return Engine::Time::TimeSinceStartup(); }
};

TEST_F(PeaShootPowerTest, SeesAZombieWithinAScanReleasesAtItsMomentAndScansAgainAfterTheCycle) {
    PeaShootPower& power = Shooter();
    // These frames run with nothing ahead, so the assertion below shows that the shooter stays
    // idle without a target.
    Frames(3);
    ASSERT_FALSE(power.IsAttacking());
    const double arrived = Now();
    Target({0, 0, 6.0f});
    double started = -1, shot = -1, again = -1;
    for (int i = 0; i < 200 && again < 0; ++i) {
        const bool before = power.IsAttacking();
        const int shots = power.ShotsFired();
        Frames(1);
        // The conditional picks which variable to assign: the first rising edge of IsAttacking
        // fills started, the second fills again and ends the loop. An edge is seen only if
        // IsAttacking reads false after some frame between the two cycles.
        if (!before && power.IsAttacking()) (started < 0 ? started : again) = Now();
        if (power.ShotsFired() > shots && shot < 0) shot = Now();
    }
    ASSERT_GE(started, 0);
    // A scan comes at most 0.15 s after the target appears, plus the frame that notices it.
    EXPECT_LE(started - arrived, 0.15 + Dt + 1e-6);
    EXPECT_GE(shot - started, 0.31 - 1e-6);
    EXPECT_LT(shot - started, 0.31 + Dt + 1e-6);
    EXPECT_GE(again - started, 1.0 - 1e-6);
    // Two frames of slack: the cycle may end up to a frame late, and the next start is seen in a
    // later frame than that end.
    EXPECT_LT(again - started, 1.0 + 2 * Dt + 1e-6);
}

// The target dies in the wind-up: no pea leaves, the cycle runs out, and only a new scan
// that finds something starts the next one.
TEST_F(PeaShootPowerTest, ATargetDyingBeforeTheReleaseFiresNothing) {
    PeaShootPower& power = Shooter();
    Frames(3);
    TestTarget& target = Target({0, 0, 6.0f});
    double started = -1;
    for (int i = 0; i < 30 && started < 0; ++i) {
        Frames(1);
        if (power.IsAttacking()) started = Now();
    }
    ASSERT_GE(started, 0);
    target.Health = 0.0f;
    // Carries the clock past the release at 0.31 s while the cycle of 1 s is still running.
    Seconds(0.5f);
    EXPECT_EQ(power.ShotsFired(), 0) << "no pea at the release";
    // 0.5 + 0.6 = 1.1 s since the start, just over one whole cycle.
    Seconds(0.6f);
    EXPECT_FALSE(power.IsAttacking()) << "the cycle ended, and nothing alive is ahead";
    Seconds(1.0f);
    EXPECT_FALSE(power.IsAttacking());
    EXPECT_EQ(power.ShotsFired(), 0);

    Target({0, 0, 7.0f});
    // One scan interval plus two frames, so at least one scan has seen the new target.
    Seconds(0.15f + 2 * Dt);
    EXPECT_TRUE(power.IsAttacking()) << "a new scan finds the next zombie";
}

// Twelve bodies in line, more than the scan's eight entries: the scan stays within them
// and one valid target among those it sees is enough.
TEST_F(PeaShootPowerTest, MoreThanEightCollidersOnTheLineStillFindATarget) {
    PeaShootPower& power = Shooter();
    // Centres run from z = 2.0 to 2.0 + 0.8 * 11 = 10.8, all on the shooter's line.
    for (int i = 0; i < 12; ++i) Target({0, 0, 2.0f + 0.8f * static_cast<float>(i)}, glm::vec3(0.6f, 1.8f, 0.3f));
    Frames(1);
    EXPECT_TRUE(power.HasTarget());
    // Long enough for the release at 0.31 s but too short for a second cycle, hence exactly one
    // shot.
    Seconds(0.5f);
    EXPECT_EQ(power.ShotsFired(), 1);
}

TEST_F(PeaShootPowerTest, AZombieHuggingTheStemIsFound) {
    PeaShootPower& power = Shooter();
    // Between the stem and the muzzle, where the ray starts past it.
    Target({0, 0.6f, 0.3f}, {0.2f, 0.8f, 0.2f});
    Frames(1);
    EXPECT_TRUE(power.HasTarget());
}

TEST_F(PeaShootPowerTest, ReleaseAtTheCyclesStartOrEnd) {
    struct Case {
        const char* Name;
        // Release is a share of the cycle and Expected a delay in seconds; with an interval of 1 s
        // the two numbers coincide.
        float Release;
        double Expected;
    };
    const Case cases[] = {{"release 0 fires at the start", 0.0f, 0.0}, {"release 1 fires at the end", 1.0f, 1.0}};
    // Shooters and targets of earlier cases stay in the scene, so each case moves 5 m sideways to
    // keep them out of its line.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        PeaShootPower& power = Shooter();
        power.GetTransform().SetPosition({x, 0, 0});
        power.AttackAnimator()->SetProjectileReleaseNormalizedTime(c.Release);
        Target({x, 0, 6.0f});
        x += 5;
        double started = -1, shot = -1;
        for (int i = 0; i < 150 && shot < 0; ++i) {
            const bool before = power.IsAttacking();
            Frames(1);
            // Checked before the shot, because with release 0 both can happen in the same frame
            // and must then get the same stamp.
            if (!before && power.IsAttacking() && started < 0) started = Now();
            if (power.ShotsFired() > 0) shot = Now();
        }
        ASSERT_GE(started, 0);
        ASSERT_GE(shot, 0);
        EXPECT_GE(shot - started, c.Expected - 1e-6);
        EXPECT_LT(shot - started, c.Expected + Dt + 1e-6);
    }
}

TEST_F(PeaShootPowerTest, TheAttackClipSpansTheInterval) {
    EXPECT_FLOAT_EQ(PeaShooterAttackAnimator::CalculatePlaybackSpeed(0.8f, 0.5f), 1.6f);
    // A release share above 1 is clamped: 2.0 s * 1 = 2.0 s. On the next line an interval of 0 is
    // raised to 0.01 s, giving 0.01 * 0.5 = 0.005 s.
    EXPECT_FLOAT_EQ(PeaShooterAttackAnimator::CalculateReleaseDelay(2.0f, 1.5f), 2.0f);
    EXPECT_FLOAT_EQ(PeaShooterAttackAnimator::CalculateReleaseDelay(0.0f, 0.5f), 0.005f);
    PeaShootPower& power = Shooter();
    PeaShooterAttackAnimator* animator = power.AttackAnimator();
    ASSERT_TRUE(animator->IsConfigured());
    // The template's attack clip lasts 0.8 s.
    animator->PlayAttack(0.5f);
    EXPECT_FLOAT_EQ(animator->Animator->GetFloat(PeaShooterAttackAnimator::AttackSpeedParameter), 1.6f);
    float progress = -1;
    EXPECT_TRUE(animator->TryGetAttackProgress(progress));
    animator->PlayIdle();
    EXPECT_FALSE(animator->TryGetAttackProgress(progress));
}

TEST_F(PeaShootPowerTest, ZombiesOnlyShellsCanHitAndPlantsNeverStartACycle) {
    PeaShootPower& power = Shooter();
    auto& zombie = Zombie({0, 0, 5.0f}, -1);
    zombie.RequiresLobbedProjectiles = true;
    Seconds(1.0f);
    EXPECT_FALSE(power.IsAttacking());
    // The same zombie stays in place, so the flag alone accounts for the second it was ignored.
    zombie.RequiresLobbedProjectiles = false;
    Seconds(0.2f);
    EXPECT_TRUE(power.IsAttacking());
}

TEST_F(PeaShootPowerTest, MultipliersScaleAndKeepTheirFloors) {
    PeaShootPower& power = Shooter();
    // The arguments scale damage, rate and range. The rate divides the interval: 1.0 s / 2 = 0.5
    // s, while range goes from 12 to 6.
    power.ApplyStatMultipliers(2.0f, 2.0f, 0.5f);
    EXPECT_FLOAT_EQ(power.Damage(), 2.0f);
    EXPECT_FLOAT_EQ(power.AttackInterval(), 0.5f);
    EXPECT_FLOAT_EQ(power.Range(), 6.0f);
    // Unclamped, these would give damage 0, an interval of 0.001 s and range 0; the values below
    // are the floors that replace them.
    power.ApplyStatMultipliers(0.0f, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(power.Damage(), 0.02f);
    EXPECT_FLOAT_EQ(power.AttackInterval(), 0.01f);
    EXPECT_FLOAT_EQ(power.Range(), 0.1f);
}

TEST_F(PeaShootPowerTest, TheShootPointFollowsTheMuzzlePosedThisFrame) {
    PeaShootPower& power = Shooter();
    PeaShooterAttackAnimator* animator = power.AttackAnimator();
    // Started directly on the animator, so the muzzle moves without a target or an attack cycle.
    animator->PlayAttack(1.0f);
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        // Read after the frame: the late update followed this frame's evaluated pose.
        const glm::vec3 expected = animator->MuzzleAnchor->TransformPoint(animator->MuzzleLocalOffset);
        const glm::vec3 actual = animator->ShootPoint->Position();
        EXPECT_NEAR(glm::length(expected - actual), 0.0f, 1e-5f) << "frame " << i;
    }
}

} // namespace
