/*
 * Checks how a plant keeps its health: multipliers, damage, death, restoring, and the bar that
 * shows it. Tests build plants in an empty scene through Plant(), call the public methods and read
 * the state back, mostly without running a frame, since health, events and the bar change within
 * the call itself. Turning the bar to the camera is the exception and needs one. Tests that look
 * at a plant after its death first switch off DestroyOnDeath.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Support/TestBackends.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Renderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Plants/Core/BasePlant.h"

namespace {

using Runtime::Plants::Core::BasePlant;

class BasePlantTest : public ::testing::Test {
protected:
    TestSupport::PhysicsHost host;
    Engine::Scene* scene = nullptr;

    void SetUp() override {
        // The scene is registered with an empty builder, so it holds nothing but what a test
        // creates.
        host.Scenes().Register("Plants", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Plants");
        scene = host.Scenes().ActiveScene();
    }

    BasePlant& Plant(float maxHealth = 20.0f) {
        Engine::GameObject& object = scene->CreateGameObject("Plant");
        // The object is off while the component is added, so MaxHealth is in place before the
        // plant becomes active and starts with full health from it.
        object.SetActive(false);
        auto& plant = object.AddComponent<BasePlant>();
        plant.MaxHealth = maxHealth;
        object.SetActive(true);
        return plant;
    }

    // A plant without a bar object counts as not showing one.
    bool BarShown(const BasePlant& plant) {
        return plant.HealthBarRoot() != nullptr && plant.HealthBarRoot()->ActiveSelf();
    }
};

TEST_F(BasePlantTest, HealthMultipliersCompoundWithTheirFloors) {
    struct Case {
        const char* Name;
        std::vector<float> Multipliers;
        float Expected;
    };
    // The plant starts at 20, so 1.5 x 2 gives 60, and a multiplier of 0 counts as 0.01, giving
    // 0.2, which is raised to 1. In the last case the second call works on the result of the
    // first: 20, 40, 60.
    const Case cases[] = {
        {"item 1.5 times tier 2", {1.5f * 2.0f}, 60.0f},
        {"zero is read as 0.01 and the result is at least 1", {0.0f}, 1.0f},
        {"0.001 is read as 0.01", {0.001f}, 1.0f},
        {"0.1 of 20", {0.1f}, 2.0f},
        {"each call multiplies again", {2.0f, 1.5f}, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        BasePlant& plant = Plant();
        for (float m : c.Multipliers) plant.ApplyHealthMultiplier(m);
        EXPECT_FLOAT_EQ(plant.MaxHealth, c.Expected);
        // The current health of an unhurt plant moves with its maximum.
        EXPECT_FLOAT_EQ(plant.CurrentHealth, c.Expected);
    }
}

TEST_F(BasePlantTest, AKillingHitLosesWhatWasLeftAndDiesOnce) {
    BasePlant& plant = Plant();
    std::vector<float> damaged;
    int died = 0;
    [[maybe_unused]] auto keep1 = plant.Damaged.Add([&](BasePlant&, float lost) { damaged.push_back(lost); });
    [[maybe_unused]] auto keep2 = plant.Died.Add([&](BasePlant&) { ++died; });
    plant.DestroyOnDeath = false;
    plant.ApplyDamage(25.0f);
    plant.ApplyDamage(25.0f);
    EXPECT_FLOAT_EQ(plant.CurrentHealth, 0.0f);
    EXPECT_FALSE(plant.IsAlive());
    // The event carries the 20 that were left, not the 25 of the hit. The second hit finds a dead
    // plant and raises neither event.
    EXPECT_EQ(damaged, std::vector<float>{20.0f});
    EXPECT_EQ(died, 1);

    BasePlant& destroyed = Plant();
    // Taken before the killing hit, because the plain reference must not be used once the plant is
    // destroyed.
    Engine::WeakRef<Engine::GameObject> object(destroyed.GetGameObject());
    destroyed.ApplyDamage(20.0f);
    // No frame has run: the object stops being live within ApplyDamage.
    EXPECT_EQ(object.GetLive(), nullptr);
}

TEST_F(BasePlantTest, NonPositiveAndNanHitsAreIgnored) {
    BasePlant& plant = Plant();
    int damaged = 0;
    [[maybe_unused]] auto keep3 = plant.Damaged.Add([&](BasePlant&, float) { ++damaged; });
    // NaN makes every ordered comparison false, so a test for hit <= 0 would let it through and
    // spoil the health for good. The guard has to require hit > 0 instead.
    for (float hit : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) plant.ApplyDamage(hit);
    EXPECT_FLOAT_EQ(plant.CurrentHealth, 20.0f);
    EXPECT_EQ(damaged, 0);
}

TEST_F(BasePlantTest, KeptPlantOnlySwitchesOffAtDeath) {
    BasePlant& plant = Plant();
    plant.DestroyOnDeath = false;
    plant.ApplyDamage(20.0f);
    // Death disables the component but leaves its object in the scene.
    EXPECT_FALSE(plant.Enabled());
    EXPECT_FALSE(plant.GetGameObject().IsDestroyed());
}

TEST_F(BasePlantTest, TheBarShowsOnlyBetweenFullAndEmpty) {
    BasePlant& plant = Plant();
    EXPECT_FALSE(BarShown(plant));
    plant.ApplyDamage(5.0f);
    EXPECT_TRUE(BarShown(plant));
    // Shrunk toward its left end, and tinted between the low and full colours.
    const Engine::Transform& fill = plant.HealthBarFill()->GetTransform();
    // 15 of 20 is 0.75, and the full bar is 0.8 wide. The fill is then 0.6 wide and centred at
    // -0.1, so its left end stays at -0.4, where it is at full health.
    EXPECT_FLOAT_EQ(fill.LocalScale().x, 0.75f * 0.8f);
    EXPECT_FLOAT_EQ(fill.LocalPosition().x, -0.25f * 0.8f * 0.5f);
    const glm::vec4 tint = plant.HealthBarFill()->EffectiveMainColor(0);
    const glm::vec4 expected = plant.HealthBarLowColor + (plant.HealthBarFullColor - plant.HealthBarLowColor) * 0.75f;
    EXPECT_NEAR(tint.r, expected.r, 1e-5f);
    EXPECT_NEAR(tint.g, expected.g, 1e-5f);
    // The next hit takes the remaining 15; the plant must outlive it so that the hidden bar can be
    // checked.
    plant.DestroyOnDeath = false;
    plant.ApplyDamage(15.0f);
    EXPECT_FALSE(BarShown(plant));

    BasePlant& always = Plant();
    always.ShowHealthBarWhenFull = true;
    // Health stays at its maximum of 20; the call makes the bar follow the changed setting.
    always.RestoreHealth(20.0f);
    EXPECT_TRUE(BarShown(always));
}

TEST_F(BasePlantTest, RestoredHealthIsClampedAndNeverKills) {
    BasePlant& plant = Plant();
    int died = 0;
    [[maybe_unused]] auto keep4 = plant.Died.Add([&](BasePlant&) { ++died; });
    plant.RestoreHealth(500.0f);
    EXPECT_FLOAT_EQ(plant.CurrentHealth, 20.0f);
    // Restoring below zero clamps to 0 but is not a death: no event is raised and nothing is
    // destroyed, unlike with ApplyDamage.
    plant.RestoreHealth(-3.0f);
    EXPECT_FLOAT_EQ(plant.CurrentHealth, 0.0f);
    EXPECT_EQ(died, 0);
    EXPECT_FALSE(plant.GetGameObject().IsDestroyed());
}

TEST_F(BasePlantTest, PutMovesUnderTheParentAtFullHealth) {
    BasePlant& plant = Plant();
    plant.GetTransform().SetLocalPosition({1, 2, 3});
    plant.DestroyOnDeath = false;
    // Leaves 12 of 20 with the bar showing, so the checks below can see Put refill the health and
    // hide the bar.
    plant.ApplyDamage(8.0f);
    Engine::GameObject& parent = scene->CreateGameObject("Parent");
    parent.GetTransform().SetPosition({10, 0, 0});
    plant.Put(&parent.GetTransform());
    EXPECT_EQ(plant.GetTransform().Parent(), &parent.GetTransform());
    // The local position is kept, not the world one: the plant moves from x = 1 to x = 11 in the
    // world.
    EXPECT_EQ(plant.GetTransform().LocalPosition(), glm::vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(plant.CurrentHealth, 20.0f);
    EXPECT_FALSE(BarShown(plant));
}

TEST_F(BasePlantTest, WithoutAPlaceThePlantIsOffTheField) {
    BasePlant& plant = Plant();
    // -1 stands for no lane and no column, so callers must test for it before using either as an
    // index. As a target the plant still answers with its own transform and object.
    EXPECT_EQ(plant.LaneIndex(), -1);
    EXPECT_EQ(plant.ColumnIndex(), -1);
    EXPECT_EQ(plant.TargetTransform(), &plant.GetTransform());
    EXPECT_EQ(plant.TargetSceneObject(), &plant.GetGameObject());
}

TEST_F(BasePlantTest, TheBarTurnsToTheCameraLate) {
    BasePlant& plant = Plant();
    // Hurt first, so that the bar is showing when it has to turn.
    plant.ApplyDamage(5.0f);
    Engine::GameObject& eye = scene->CreateGameObject("Eye");
    eye.GetTransform().SetPosition({0, 2.35f, -10.0f});
    auto& camera = eye.AddComponent<Engine::Camera>();
    plant.Construct(&camera);
    // The turn happens during a frame, not in Construct. The camera lies toward -z, so the bar's
    // forward ends up near z = -1.
    host.RunFrames(1, 1.0f / 60.0f);
    const glm::vec3 forward = plant.HealthBarRoot()->GetTransform().Forward();
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f);
}

} // namespace
