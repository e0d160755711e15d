/*
 * Checks how a particle system emits, ages, draws, pauses and ends its particles. Some tests
 * advance whole frames through the host, which also covers starting, time scale and stop actions;
 * others call Simulate with a chosen time, so that positions and counts can be worked out exactly.
 * The systems share one setup of ten particles per second living one second each, and a test
 * changes only what it is about. A step is a sixtieth of a second, so 30 steps make half a second.
 */
#include <gtest/gtest.h>

#include "Engine/Render/ParticleSystem.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "RenderFixture.h"

using Engine::ParticleSystem;

namespace {

class ParticleTest : public RenderFixture {
protected:
    // The settings are written after AddComponent, which works because a system does not start
    // playing inside that call. Playing on awake is off unless asked for, so most tests decide for
    // themselves when emission begins.
    ParticleSystem& MakeSystem(Engine::GameObject& go, bool playOnAwake = false) {
        auto& system = go.AddComponent<ParticleSystem>();
        system.PlayOnAwake = playOnAwake;
        system.RateOverTime = 10.0f;
        system.StartLifetime = 1.0f;
        return system;
    }
    ParticleSystem& MakeSystem(bool playOnAwake = false) {
        return MakeSystem(ActiveScene().CreateGameObject("Smoke"), playOnAwake);
    }
};

TEST_F(ParticleTest, PlayOnAwakeEmitsByRateOnScaledTime) {
    ParticleSystem& system = MakeSystem(true);
    EXPECT_FALSE(system.IsPlaying()); // set-up may still follow the AddComponent
    Step(30); // half a second at 10 per second
    EXPECT_TRUE(system.IsPlaying());
    const int afterHalfSecond = system.ParticleCount();
    // Half a second at ten per second gives 5. One either way is allowed, as the exact count
    // depends on which frame the emission starts.
    EXPECT_NEAR(afterHalfSecond, 5, 1);

    // With time scaled to zero nothing is born and nothing ages, so the count must stay exactly
    // the same. Switching the system to unscaled time makes it emit again although the scale is
    // still zero.
    Engine::Time::SetTimeScale(0.0f);
    Step(30);
    EXPECT_EQ(system.ParticleCount(), afterHalfSecond);
    system.UseUnscaledTime = true;
    Step(30);
    EXPECT_GT(system.ParticleCount(), afterHalfSecond);
    // The time scale is static and outlives the scene, so it is put back for whatever runs next.
    Engine::Time::SetTimeScale(1.0f);
}

TEST_F(ParticleTest, ParticlesMoveAndDieAtTheEndOfTheirLife) {
    ParticleSystem& system = MakeSystem();
    system.Shape = Engine::ParticleShape::Cone;
    // Without radius or angle the cone is a straight line along z. At speed 2, half a second moves
    // the particle by 1.
    system.ShapeRadius = 0.0f;
    system.ShapeAngle = 0.0f;
    system.StartSpeed = 2.0f;
    system.GravityModifier = 0.0f;
    system.Emit(1);
    system.Simulate(0.5f);
    ASSERT_EQ(system.ParticleCount(), 1);
    EXPECT_NEAR(system.Particles()[0].Position.z, 1.0f, 1e-4f);
    // The total age is now 1.1 seconds, past the lifetime of 1.
    system.Simulate(0.6f);
    EXPECT_EQ(system.ParticleCount(), 0);
}

TEST_F(ParticleTest, LocalParticlesFollowTheObjectWorldOnesStayBehind) {
    ParticleSystem& local = MakeSystem();
    local.StartSpeed = 0.0f;
    local.Emit(1);
    auto& worldObject = ActiveScene().CreateGameObject("Sparks");
    ParticleSystem& world = MakeSystem(worldObject);
    world.StartSpeed = 0.0f;
    // With no radius the particle starts exactly at the object's origin, so it can be compared
    // with 0. The local system keeps its default shape, and its test therefore compares drawn with
    // stored positions instead of using a fixed value.
    world.ShapeRadius = 0.0f;
    world.SimulationSpace = Engine::ParticleSimulationSpace::World;
    world.Emit(1);
    local.GetTransform().SetPosition({5, 0, 0});
    worldObject.GetTransform().SetPosition({5, 0, 0});
    EXPECT_NEAR(local.DrawnParticles()[0].Position.x - local.Particles()[0].Position.x, 5.0f, 1e-4f);
    EXPECT_NEAR(world.DrawnParticles()[0].Position.x, 0.0f, 1e-4f);
}

TEST_F(ParticleTest, StopWithChildrenStopsEmittingAndLetsParticlesFinish) {
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem(parent.GetGameObject().CreateChild("Sparks"));
    // Play reaches child systems by default, and so does the Stop below.
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    Step(30);
    ASSERT_GT(child.ParticleCount(), 0);
    parent.Stop();
    EXPECT_FALSE(parent.IsPlaying());
    EXPECT_FALSE(child.IsEmitting());
    EXPECT_TRUE(child.IsAlive());
    const int left = child.ParticleCount();
    Step(10);
    EXPECT_LE(child.ParticleCount(), left);
    // Together with the ten steps before, 70 frames or about 1.17 seconds have passed since Stop.
    // That is longer than the lifetime of 1, so the last particles are gone and both systems count
    // as stopped.
    Step(60);
    EXPECT_TRUE(child.IsStopped());
    EXPECT_TRUE(parent.IsStopped());
}

TEST_F(ParticleTest, StopWithoutChildrenAndClearEmpty) {
    ParticleSystem& parent = MakeSystem();
    ParticleSystem& child = MakeSystem(parent.GetGameObject().CreateChild("Sparks"));
    parent.Play();
    Step(20);
    // The false limits the stop to the parent, so the child must go on emitting. Clear, in
    // contrast, includes children by default but removes only their particles and leaves them
    // playing.
    parent.Stop(false, Engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(parent.ParticleCount(), 0);
    EXPECT_TRUE(child.IsEmitting());
    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_TRUE(child.IsPlaying());
}

TEST_F(ParticleTest, OneShotBurstFinishesAndRunsItsStopAction) {
    ParticleSystem& system = MakeSystem();
    system.Looping = false;
    system.Duration = 0.2f;
    system.RateOverTime = 0.0f;
    system.Bursts = {{0.0f, 12}};
    system.StopAction = Engine::ParticleSystemStopAction::Destroy;
    // The object will be destroyed by the stop action, so the end is observed through a weak
    // reference. The system reference must not be used after that.
    Engine::WeakRef<Engine::GameObject> object(system.GetGameObject());
    system.Play();
    Step(1);
    EXPECT_EQ(system.ParticleCount(), 12);
    // After 21 frames, or 0.35 seconds, the duration of 0.2 is over, but the particles live for 1
    // second. The stop action has to wait for them and runs during the next 60 frames.
    Step(20);
    EXPECT_FALSE(system.IsEmitting());
    EXPECT_TRUE(system.IsPlaying()); // its particles still live
    Step(60);
    EXPECT_FALSE(object);
}

TEST_F(ParticleTest, LoopingBurstRepeatsEachCycle) {
    ParticleSystem& system = MakeSystem();
    system.RateOverTime = 0.0f;
    system.Duration = 0.5f;
    // A long lifetime keeps the particles of earlier cycles alive, so the count is the sum of the
    // bursts.
    system.StartLifetime = 10.0f;
    system.Bursts = {{0.0f, 3}};
    system.Play();
    system.Simulate(0.1f);
    EXPECT_EQ(system.ParticleCount(), 3);
    // The time goes from 0.1 to 1.1 and passes the starts at 0.5 and 1.0, which adds 2 * 3 to the
    // first 3. A single large step must not swallow a burst.
    system.Simulate(1.0f); // crosses two more cycle starts
    EXPECT_EQ(system.ParticleCount(), 9);
}

TEST_F(ParticleTest, EmitWorksWhileStoppedUpToTheLimit) {
    ParticleSystem& system = MakeSystem();
    system.MaxParticles = 4;
    system.Emit(10);
    // Of the ten requested only four fit under MaxParticles. Emitting by hand does not start the
    // system, and a negative count changes nothing.
    EXPECT_EQ(system.ParticleCount(), 4);
    EXPECT_FALSE(system.IsPlaying());
    system.Emit(-3);
    EXPECT_EQ(system.ParticleCount(), 4);
}

TEST_F(ParticleTest, PausedSystemsHoldStillAndDisablingClears) {
    ParticleSystem& system = MakeSystem();
    system.Play();
    Step(30);
    system.Pause();
    const int count = system.ParticleCount();
    Step(30);
    EXPECT_EQ(system.ParticleCount(), count);
    system.Play();
    EXPECT_FALSE(system.IsPaused());
    // Deactivating the object drops its particles at once, without waiting for a frame.
    system.GetGameObject().SetActive(false);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
}

TEST_F(ParticleTest, ColourAndSizeChangeOverLife) {
    ParticleSystem& system = MakeSystem();
    system.StartColor = {1, 0.5f, 0, 1};
    system.ColorOverLifetimeEnd = {1, 1, 1, 0};
    system.StartSize = 0.4f;
    system.SizeOverLifetimeEnd = 2.0f;
    system.Emit(1);
    system.Simulate(0.5f);
    const auto drawn = system.DrawnParticles();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_NEAR(drawn[0].Color.a, 0.5f, 1e-4f);
    // SizeOverLifetimeEnd is a factor on the start size, not a size. Halfway through life the
    // factor is 1.5, and 0.4 * 1.5 gives 0.6; alpha is likewise halfway from 1 to 0.
    EXPECT_NEAR(drawn[0].Size, 0.6f, 1e-4f);
}

} // namespace
