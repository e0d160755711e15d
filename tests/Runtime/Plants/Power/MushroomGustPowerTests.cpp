/*
 * Checks a mushroom plant whose gust pushes zombies back along their path: whom it reaches, when
 * it leaves, how the push runs, and how its wind effect shows. Each test plants a mushroom at the
 * origin facing +Z and places zombies that walk toward -Z. A zombie in reach starts a cycle with a
 * wind-up, the release raises GustReleased, and the push then moves the zombie over several
 * frames. Tests step the world by frames or seconds and compare positions along z, where a larger
 * value means farther from the house.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Scene/Transform.h"
#include "Support/TestBackends.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Engine/Render/LineRenderer.h"
#include "Runtime/Plants/Attack/WindPulseVfx.h"
#include "Runtime/Plants/Animation/PeaShooterAttackAnimator.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Power/MushroomGustPower.h"
#include "Support/DefenderWorld.h"

namespace {

using Runtime::Plants::Power::MushroomGustPower;

// Extends the shared defender world with a service that tracks the living enemies.
class MushroomGustPowerTest : public DefenderWorld {
protected:
    void Bind() override {
        // The base bindings come first, then the enemies service is added as a ready instance, so
        // the tests and whatever the container supplies share the same one.
        DefenderWorld::Bind();
        container->Bind<Runtime::Enemy::Spawning::EnemiesService>().FromInstance(enemies);
    }

    // A mushroom planted on a lane (0 unless given) at the origin, facing +Z.
    MushroomGustPower& Mushroom(int lane = 0) {
        auto item = Item("GustMushroom");
        PlantPlace& place = Place(lane, 0, {0, 0, 0});
        // A refused planting is reported here, before the line below relies on the plant being
        // there.
        EXPECT_TRUE(place.TryPlant(item.get(), Config::Inventory::Item::ItemQuality::Common));
        return *place.CurrentPlant()->GetComponent<MushroomGustPower>();
    }

    // A zombie walking its lane toward the house, part-way along its path.
    Runtime::Enemy::Simple::SimpleEnemy& Walker(const glm::vec3& at, int lane) {
        auto& zombie = Zombie(at, lane);
        Engine::Transform& start = scene->CreateGameObject("Start").GetTransform();
        // The path keeps the zombie's own x and y and runs from z = 30 to z = -5, so it walks
        // straight, and one placed 2 m up stays at that height.
        start.SetPosition({at.x, at.y, 30.0f});
        Engine::Transform& end = scene->CreateGameObject("End").GetTransform();
        end.SetPosition({at.x, at.y, -5.0f});
        zombie.SetPath({&start, &end});
        // Already past the spawn point, heading for the house.
        zombie.SetPathOrigin(start.Position());
        zombie.RestorePathIndex(1);
        // Entered by hand, since the zombie is placed directly and not by a spawner.
        enemies->AddAlive(&zombie);
        return zombie;
    }

    std::shared_ptr<Runtime::Enemy::Spawning::EnemiesService> enemies =
        std::make_shared<Runtime::Enemy::Spawning::EnemiesService>();
};

TEST_F(MushroomGustPowerTest, WhoTheGustPushes) {
    struct Case {
        const char* Name;
        glm::vec3 At;
        int Lane;
        int PlantLane;
        bool Pushed;
    };
    // The cases straddle the edges of the reach: 11.9 m is in and 12.1 m is out, while 1.6 m to
    // the side is already too far. Height does not count. A zombie must share the plant's lane,
    // and lane -1 is off the field for a zombie, but a plant on lane -1 pushes zombies of any
    // lane.
    const Case cases[] = {
        {"11.9 m ahead", {0, 0, 11.9f}, 0, 0, true},
        {"12.1 m ahead", {0, 0, 12.1f}, 0, 0, false},
        {"1.6 m aside", {1.6f, 0, 6.0f}, 0, 0, false},
        {"level with the plant", {0, 0, 0.0f}, 0, 0, true},
        {"on a slope 2 m higher", {0, 2.0f, 6.0f}, 0, 0, true},
        {"another lane", {0, 0, 6.0f}, 1, 0, false},
        {"off the field", {0, 0, 6.0f}, -1, 0, false},
        {"a plant off the lanes pushes any lane ahead", {0, 0, 6.0f}, 1, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        MushroomGustPower& power = Mushroom(c.PlantLane);
        power.SetEnabled(false); // the case releases the gust itself
        auto& zombie = Walker(c.At, c.Lane);
        zombie.MoveSpeed = 0.0f; // stands where the case puts it
        Frames(1);
        const float before = zombie.GetTransform().Position().z;
        power.ReleaseGust();
        // The push is spread over PushDuration, so the position is read only after it has ended,
        // with 0.05 s to spare.
        Seconds(power.PushDuration + 0.05f);
        const float moved = zombie.GetTransform().Position().z - before;
        EXPECT_EQ(power.LastPushedCount(), c.Pushed ? 1 : 0);
        if (c.Pushed) {
            EXPECT_NEAR(moved, power.PushDistance, 0.05f) << "pushed back along its path";
        } else {
            EXPECT_NEAR(moved, 0.0f, 1e-3f);
        }
        // Both are removed before the next case; a zombie left standing could be pushed too and
        // spoil the exact count of 1 or 0.
        Engine::Destroy(power.GetGameObject());
        Engine::Destroy(zombie.GetGameObject());
        Frames(1);
    }
}

// The wind-up must end without a gust when nothing is left to push: the listener is not called and
// the released count stays at 0.
TEST_F(MushroomGustPowerTest, ASoleTargetDyingInTheWindUpDropsTheCycleSilently) {
    MushroomGustPower& power = Mushroom();
    int gusts = 0;
    auto keep = power.GustReleased.Add([&] { ++gusts; });
    (void)keep;
    auto& zombie = Walker({0, 0, 8.0f}, 0);
    Frames(2);
    ASSERT_TRUE(power.IsCycling());
    zombie.ApplyDamage(1000.0f);
    // 1.5 s is half of the 3 s cycle, so the cycle has to be dropped early and not merely run out.
    Seconds(1.5f);
    EXPECT_FALSE(power.IsCycling());
    EXPECT_EQ(gusts, 0);
    EXPECT_EQ(power.ReleasedCount(), 0);
}

TEST_F(MushroomGustPowerTest, TheGustPushesAWalkingZombieBackAndItWalksOnAfter) {
    MushroomGustPower& power = Mushroom();
    int gusts = 0;
    auto keep = power.GustReleased.Add([&] { ++gusts; });
    (void)keep;
    auto& zombie = Walker({0, 0, 8.0f}, 0);
    float beforeGust = 0.0f;
    // The position is read before each frame, so after the loop it is the one from just before the
    // gust. The limit of 300 frames makes a missing gust fail the assertion below instead of
    // looping forever.
    for (int i = 0; i < 60 * 5 && gusts == 0; ++i) {
        beforeGust = zombie.GetTransform().Position().z;
        Frames(1);
    }
    ASSERT_EQ(gusts, 1);
    EXPECT_LT(beforeGust, 8.0f) << "the zombie walked toward the house until the gust";
    // Pushed away from the house along its path, over the push's duration.
    Seconds(power.PushDuration + 0.05f);
    const float pushedTo = zombie.GetTransform().Position().z;
    // The bounds are loose because the zombie also walks: with a push of 4 m it must end more than
    // 2 m and at most 4.05 m beyond where the gust met it.
    EXPECT_GT(pushedTo, beforeGust + 0.5f * power.PushDistance);
    EXPECT_LE(pushedTo, beforeGust + power.PushDistance + 0.05f);
    EXPECT_NEAR(zombie.GetTransform().Position().x, 0.0f, 1e-3f) << "it stays on its lane";
    EXPECT_TRUE(zombie.IsAlive());
    // Then it walks on toward the house.
    Seconds(1.0f);
    EXPECT_LT(zombie.GetTransform().Position().z, pushedTo);
}

TEST_F(MushroomGustPowerTest, TheGustLeavesAtTheReleaseTimeAndTheNextCycleWaitsForTheInterval) {
    MushroomGustPower& power = Mushroom();
    ASSERT_NE(power.AttackAnimator(), nullptr);
    // The release time is a share of the cycle, so 0.31 of 3 s puts the gust 0.93 s after the
    // start.
    power.AttackAnimator()->SetProjectileReleaseNormalizedTime(0.31f);
    std::vector<int> gustFrames;
    int frame = 0;
    // Stores the number of the frame being run; step() raises the counter before it runs the
    // frame, so the two agree.
    auto keep = power.GustReleased.Add([&] { gustFrames.push_back(frame); });
    (void)keep;
    const auto step = [&] {
        ++frame;
        Frames(1);
    };

    auto& first = Walker({0, 0, 8.0f}, 0);
    first.MoveSpeed = 0.0f; // only the gust moves it
    step();
    ASSERT_TRUE(power.IsCycling()) << "a pushable zombie 8 m ahead starts a cycle";
    // The cycle began within the first step, so all later times are measured from this frame.
    const int startFrame = frame;
    while (gustFrames.empty() && frame < startFrame + 120) step();
    ASSERT_EQ(gustFrames.size(), 1u);
    // Frames are discrete, so the release may fall up to one and a half frames from 0.93 s.
    EXPECT_NEAR((gustFrames[0] - startFrame) * Dt, 0.93f, 1.5f * Dt) << "3 s x 0.31";

    // The push runs over 0.35 s, not at once.
    while (frame < gustFrames[0] + 9) step();
    // Nine frames are about 0.15 s of the 0.35 s push. An even push would have covered about 1.7
    // of its 4 m, and the wide bounds leave room for one that eases in or out.
    const float halfway = first.GetTransform().Position().z - 8.0f;
    EXPECT_GT(halfway, 0.5f);
    EXPECT_LT(halfway, 3.5f);
    while (frame < gustFrames[0] + 21 + 3) step();
    // The push takes 21 frames at 60 a second, and three more are allowed before the zombie must
    // stand at 8 + 4 = 12 m.
    EXPECT_NEAR(first.GetTransform().Position().z, 12.0f, 0.05f) << "4 m back along its path";

    // A second zombie waits for the 3 s cycle to end, then gets its own wind-up.
    auto& second = Walker({0, 0, 6.0f}, 0);
    second.MoveSpeed = 0.0f;
    while (gustFrames.size() < 2 && frame < startFrame + 360) step();
    ASSERT_EQ(gustFrames.size(), 2u);
    // The second wind-up starts only when the first cycle is over, so this gust is due 3 + 0.93 =
    // 3.93 s after the first start, although its target was in reach earlier.
    EXPECT_NEAR((gustFrames[1] - startFrame) * Dt, 3.0f + 0.93f, 2.5f * Dt);
    EXPECT_EQ(power.ReleasedCount(), 2);
    // Read in the frame of the release, when the zombie has hardly left its 6 m; a push applied at
    // once would have put it at 10 m.
    EXPECT_LT(second.GetTransform().Position().z, 7.0f) << "the push has just begun";
}

// The ribbons exist from the start and are only shown and hidden, so their names and point counts
// can be checked even while they are hidden.
TEST_F(MushroomGustPowerTest, TheWindRibbonsWaitHiddenForTheFirstGustAndHideAfterIt) {
    MushroomGustPower& power = Mushroom();
    ASSERT_NE(power.PulseVfx.Get(), nullptr);
    Runtime::Plants::Attack::WindPulseVfx& vfx = *power.PulseVfx.Get();
    // Counts the ribbons that are active. A missing ribbon gives -1, which cannot pass for either
    // expected count, 0 or 4.
    const auto shown = [&vfx] {
        int count = 0;
        for (int i = 0; i < Runtime::Plants::Attack::WindPulseVfx::RibbonCount; ++i) {
            Engine::LineRenderer* ribbon = vfx.Ribbon(i);
            if (ribbon == nullptr) return -1;
            EXPECT_EQ(ribbon->GetGameObject().Name(), "Wind ribbon " + std::to_string(i));
            EXPECT_EQ(ribbon->PositionCount(), Runtime::Plants::Attack::WindPulseVfx::RibbonPoints);
            if (ribbon->GetGameObject().ActiveInHierarchy()) ++count;
        }
        return count;
    };
    Frames(1);
    EXPECT_EQ(shown(), 0) << "made before the first gust, so a gust in battle allocates nothing, and hidden";
    int gusts = 0;
    auto keep = power.GustReleased.Add([&] { ++gusts; });
    (void)keep;
    // The zombie is needed only to set off a gust, so its reference is not kept.
    Walker({0, 0, 8.0f}, 0);
    for (int i = 0; i < 60 * 5 && gusts == 0; ++i) Frames(1);
    ASSERT_EQ(gusts, 1);
    EXPECT_TRUE(vfx.IsPlaying());
    EXPECT_EQ(shown(), 4);
    // The effect runs on its own duration, which is separate from the push's.
    Seconds(vfx.duration + 0.05f);
    EXPECT_FALSE(vfx.IsPlaying());
    EXPECT_EQ(shown(), 0);
}

// The gust deals no damage, so multiplying by 5 leaves 0. A speed factor of 1000 would cut the 3 s
// interval to 0.003 s, but it stops at 0.05 s, and a range factor of 0 still leaves a reach of
// 0.12 m.
TEST_F(MushroomGustPowerTest, MultipliersIgnoreDamageAndKeepTheirFloors) {
    MushroomGustPower& power = Mushroom();
    power.ApplyStatMultipliers(5.0f, 1000.0f, 0.0f);
    EXPECT_FLOAT_EQ(power.Damage(), 0.0f);
    EXPECT_FLOAT_EQ(power.AttackInterval(), 0.05f);
    EXPECT_FLOAT_EQ(power.Range(), 0.12f);
}

} // namespace
