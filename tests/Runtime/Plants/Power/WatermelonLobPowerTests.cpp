/*
 * Follows a lobbed shell from the choice of target through the timed release to its burst and
 * splash. Watermelon spawns the plant, while targets are either zombies placed by the base fixture
 * or basic zombies that walk a two-point path. The tests step frames until the release event or a
 * loss of health shows how far the shell has come, then check time, height or damage. Tests that
 * need a landing first lay a ground box, which has to exist before the shell comes down.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Content/Templates/Zombies.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Plants/Attack/PooledWatermelonImpact.h"
#include "Runtime/Plants/Power/WatermelonLobPower.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Power::WatermelonLobPower;

class WatermelonLobPowerTest : public DefenderWorld {
protected:
    WatermelonLobPower& Watermelon(const glm::vec3& at = glm::vec3(0.0f)) {
        auto& factory = container->Resolve<Runtime::Factory::ISceneObjectFactory>();
        auto* power = factory.Spawn<WatermelonLobPower>(host.Templates().Find(Content::WatermelonTemplateName), at,
                                                        glm::quat(1, 0, 0, 0), nullptr);
        EXPECT_NE(power, nullptr);
        return *power;
    }

    // The game's basic zombie walking lane 2 from z = 30 toward the house past z = -5.
    Runtime::Enemy::Simple::SimpleEnemy& Walking(float z) {
        // The lane points are made on the first call and shared by all walkers of a test. The path
        // runs along x = 0, so it leads straight at a plant at the origin.
        if (path.empty()) {
            for (float pz : {30.0f, -5.0f}) {
                Engine::Transform& point = scene->CreateGameObject("Lane Point").GetTransform();
                point.SetPosition({0, 0, pz});
                path.push_back(&point);
            }
        }
        const Content::ZombieTemplates zombies = Content::RegisterZombieTemplates(host.Templates(), *resources);
        auto& factory = container->Resolve<Runtime::Factory::ISceneObjectFactory>();
        auto* zombie = factory.Spawn<Runtime::Enemy::Simple::SimpleEnemy>(zombies.Basic, {0, 0, z}, glm::quat(1, 0, 0, 0),
                                                                          nullptr);
        EXPECT_NE(zombie, nullptr);
        zombie->ResetForSpawn();
        zombie->SetLaneIndex(2);
        zombie->SetPath(path);
        // Already past the spawn point, heading for the house.
        zombie->SetPathOrigin(path.front()->Position());
        // Index 1 is the point at z = -5. With index 0 the zombie would be sent back to z = 30,
        // away from the plant. The path has to be set before an index into it means anything.
        zombie->RestorePathIndex(1);
        return *zombie;
    }

    // Plain pointers to transforms that belong to objects in the scene; the list owns nothing.
    std::vector<Engine::Transform*> path;
};

TEST_F(WatermelonLobPowerTest, TakesTheNearestZombieAheadInItsCorridor) {
    struct Case {
        const char* Name;
        std::vector<glm::vec3> Zombies;
        int Expected; // index, -1 for none
    };
    // Pairs of cases bracket the limits: a zombie 0.04 m behind still counts but one 0.5 m behind
    // does not, 0.7 m aside is outside the corridor, and 28.5 m is out of range. The first case
    // lists the farther zombie first, so taking the first entry would fail.
    const Case cases[] = {
        {"6 m over 10 m", {{0, 0, 10}, {0, 0, 6}}, 1},
        {"0.5 m behind is never taken", {{0, 0, -0.5f}}, -1},
        {"0.04 m behind may be", {{0, 0, -0.04f}}, 0},
        {"0.7 m aside is ignored", {{0.7f, 0, 5}}, -1},
        {"beyond the range", {{0, 0, 28.5f}}, -1},
    };
    // Earlier plants and zombies are left standing; 20 m between cases keeps them out of the next
    // corridor.
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WatermelonLobPower& power = Watermelon({x, 0, 0});
        std::vector<Runtime::Enemy::Simple::SimpleEnemy*> zombies;
        for (const glm::vec3& at : c.Zombies) zombies.push_back(&Zombie(at + glm::vec3(x, 0, 0), 2));
        x += 20;
        Frames(1);
        // The sign is tested before the cast, since -1 as std::size_t would index far outside the
        // vector.
        EXPECT_EQ(power.FindTarget(), c.Expected < 0 ? nullptr : zombies[static_cast<std::size_t>(c.Expected)]);
    }
}

TEST_F(WatermelonLobPowerTest, WithoutAnAnimatorTheShellLeavesAtSevenSixteenthsOfTheCycle) {
    WatermelonLobPower& power = Watermelon();
    // With no animator to ask, the power has to fall back on its own share of the cycle for the
    // release.
    power.SetAttackAnimator(nullptr);
    Zombie({0, 0, 8}, -1);
    double started = -1, released = -1;
    // The handler writes to a local by reference, so released must outlive every frame that can
    // raise the event.
    auto keep = power.ProjectileReleased.Add([&] { released = Engine::Time::TimeSinceStartup(); });
    (void)keep;
    for (int i = 0; i < 200 && released < 0; ++i) {
        const bool before = power.IsAttacking();
        Frames(1);
        if (!before && power.IsAttacking()) started = Engine::Time::TimeSinceStartup();
    }
    ASSERT_GE(started, 0);
    ASSERT_GE(released, 0);
    // 43.75 % of 2.67 s.
    EXPECT_GE(released - started, 1.168 - 1e-3);
    // 2.67 * 0.4375 = 1.168125, so the 1e-3 tolerance also covers the rounding to 1.168.
    EXPECT_LT(released - started, 1.168 + Dt + 1e-3);
    EXPECT_EQ(power.ReleasedCount(), 1);
}

TEST_F(WatermelonLobPowerTest, AShellWhoseZombieDiedBurstsOneRadiusAboveTheGround) {
    Engine::GameObject& ground = scene->CreateGameObject("Ground");
    // The box is 1 m thick and centred at y = -0.5, which puts its top face at exactly y = 0.
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(100, 1, 100), glm::vec3(0, -0.5f, 0));
    WatermelonLobPower& power = Watermelon();
    auto& zombie = Zombie({0, 0, 8}, -1);
    bool released = false;
    auto keep = power.ProjectileReleased.Add([&] { released = true; });
    (void)keep;
    for (int i = 0; i < 300 && !released; ++i) Frames(1);
    ASSERT_TRUE(released);
    // Killed only after the release, so the shell is already in flight and has to finish without
    // its target.
    zombie.ApplyDamage(1000.0f);
    Seconds(3.0f);
    auto* burst = scene->FindFirst<Runtime::Plants::Attack::PooledWatermelonImpact>(true);
    ASSERT_NE(burst, nullptr);
    // The ground is at y = 0, so the height of the burst equals the shell's radius of 0.135 m.
    EXPECT_NEAR(burst->GetTransform().Position().y, 0.135f, 0.01f);
}

TEST_F(WatermelonLobPowerTest, AShellLandsOnAWalkingZombieAndSplashesTheOneBehindOnce) {
    Engine::GameObject& ground = scene->CreateGameObject("Ground");
    ground.AddComponent<Engine::BoxCollider>(glm::vec3(100, 1, 100), glm::vec3(0, -0.5f, 0));
    WatermelonLobPower& power = Watermelon();
    // The three differ only in distance: the nearest is the one lobbed at, the second follows 0.8
    // m behind it and the third 5 m behind.
    auto& first = Walking(9.0f);
    auto& behind = Walking(9.8f);
    auto& far = Walking(14.0f);
    const float full = first.CurrentHealth();
    ASSERT_GT(full, power.Damage()) << "one shell must not kill, so hits can be counted";
    const float startZ = first.GetTransform().Position().z;
    int frames = 0;
    // Exact comparison works because health keeps its value until the first hit. The frame limit
    // ends the loop if the shell never lands.
    while (first.CurrentHealth() == full && frames < 60 * 6) {
        Frames(1);
        ++frames;
    }
    ASSERT_LT(first.CurrentHealth(), full) << "the shell reached the zombie it was lobbed at";
    EXPECT_EQ(power.ReleasedCount(), 1);
    EXPECT_LT(first.GetTransform().Position().z, startZ - 1.0f) << "it was walking all the while";
    // One shell, one hit each within the splash; the zombie 5 m back is out of it.
    Seconds(0.5f);
    // The extra half second gives a repeated hit time to show. It must end before another shell
    // could land, or that damage would be counted too.
    EXPECT_FLOAT_EQ(first.CurrentHealth(), full - power.Damage());
    EXPECT_FLOAT_EQ(behind.CurrentHealth(), full - power.Damage());
    EXPECT_FLOAT_EQ(far.CurrentHealth(), full);
}

} // namespace
