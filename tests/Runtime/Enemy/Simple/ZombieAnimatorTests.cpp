/*
 * Checks how ZombieAnimator turns the zombie's state into animator parameters and picks the
 * animation set. Build wires a zombie, an optional shield, an animator on a child model and the
 * feeder; frames then let the feeder write the parameters. Three small controllers stand for the
 * zombie's own, shielded and unshielded sets, and each counts how often its pose runs. This lets a
 * test see which set is in use and whether it was posed without running a frame.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Animation/Animator.h"
#include "Engine/Animation/AnimatorController.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/EnemyRig.h"
#include "Runtime/Enemy/Simple/EnemyDoorShield.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Simple/ZombieAnimator.h"

namespace {

using Engine::Animator;
using Engine::AnimatorController;
using Engine::AnimatorParameterType;
using Runtime::Enemy::Simple::EnemyDoorShield;
using Runtime::Enemy::Simple::SimpleEnemy;
using Runtime::Enemy::Simple::ZombieAnimator;

// A set with the four parameters the zombie feeds; its one state marks the pose it shows.
std::shared_ptr<const AnimatorController> Set(const std::string& name, int* posedBy) {
    // The four names must match those the tests read back, since parameters are looked up by name.
    Engine::AnimatorControllerDescription d;
    d.Name = name;
    d.Parameters = {{"Eating", AnimatorParameterType::Bool},
                    {"Moving", AnimatorParameterType::Bool},
                    {"WalkSpeed", AnimatorParameterType::Float},
                    {"EatSpeed", AnimatorParameterType::Float}};
    // The pose writes through the given pointer, so the counter has to outlive the controller.
    d.States = {{.Name = name + "Idle", .Length = 1.0f, .Loop = true, .Pose = [posedBy](Animator&, float) { ++*posedBy; }}};
    return AnimatorController::Create(d);
}

// The lane of the zombie tests: columns 2, 1, 0 at z = -4, -6, -8, the door at z = -12.
class ZombieAnimatorTest : public EnemyWorld {
protected:
    std::vector<Engine::Transform*> path;
    std::vector<int> columns{2, 1, 0, -1};
    // Declared before the sets, so the counters exist when their addresses are taken and outlive
    // the fixture's hold on the controllers.
    int ownPoses = 0;
    int shieldedPoses = 0;
    int unshieldedPoses = 0;
    std::shared_ptr<const AnimatorController> ownSet = Set("Own", &ownPoses);
    std::shared_ptr<const AnimatorController> shieldedSet = Set("Shielded", &shieldedPoses);
    std::shared_ptr<const AnimatorController> unshieldedSet = Set("Unshielded", &unshieldedPoses);
    SimpleEnemy* zombie = nullptr;
    Animator* animator = nullptr;
    ZombieAnimator* feeder = nullptr;
    EnemyDoorShield* shield = nullptr;

    void SetUp() override {
        EnemyWorld::SetUp();
        path = {Point("c2", {0, 0, -4}), Point("c1", {0, 0, -6}), Point("c0", {0, 0, -8}), Point("door", {0, 0, -12})};
    }

    // The animator sits on the model, a child of the zombie.
    void Build(float z, bool withShield = false, bool withUnshieldedSet = true) {
        zombie = &Zombie({0, 0, z}, path, columns);
        if (withShield) {
            zombie->MaxHealth = 15.0f;
            shield = &zombie->GetGameObject().AddComponent<EnemyDoorShield>();
            // The zombie was already reset in Zombie, before the shield existed, so the shield
            // needs its own reset here.
            shield->ResetForSpawn();
        }
        Engine::GameObject& model = zombie->GetGameObject().CreateChild("Model");
        // Starts with the zombie's own set, which is also the fallback when no unshielded set is
        // given.
        animator = &model.AddComponent<Animator>(ownSet);
        feeder = &zombie->GetGameObject().AddComponent<ZombieAnimator>();
        feeder->shieldedController = withShield ? shieldedSet : nullptr;
        feeder->unshieldedController = withUnshieldedSet ? unshieldedSet : nullptr;
        // Last, because it picks the controller from the shield and sets assigned above; with an
        // intact shield the animator has the shielded set right after Build.
        feeder->ResetForSpawn();
    }
};

TEST_F(ZombieAnimatorTest, EatingStandsStillAndWalkingMoves) {
    // Health 100 keeps the plant alive through the bites, so eating ends only when the test ends
    // it.
    TestPlant& plant = Plant(0, 2, {0, 0, -4}, 100.0f);
    Build(-3.6f);
    zombie->AttackTempo = 2.0f;
    Frames(3);
    EXPECT_TRUE(zombie->IsPlantTargetInEatDistance());
    EXPECT_TRUE(animator->GetBool("Eating"));
    EXPECT_FALSE(animator->GetBool("Moving")) << "an eating zombie stands";
    EXPECT_FLOAT_EQ(animator->GetFloat("EatSpeed"), 2.0f) << "twice the tempo plays the bite twice as fast";

    // Kills the plant without a bite, which frees the way for the zombie to walk on.
    plant.Health = 0.0f;
    zombie->ApplySlow(0.5f, 10.0f);
    // Several frames give the zombie time to leave the plant and show real movement.
    Frames(10);
    EXPECT_FALSE(animator->GetBool("Eating"));
    EXPECT_TRUE(animator->GetBool("Moving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 0.5f) << "a slowed zombie walks its clip at half speed";
}

TEST_F(ZombieAnimatorTest, TimeScaleZeroKeepsTheParametersAndRemembersThePosition) {
    Build(-1.0f);
    Frames(5);
    ASSERT_TRUE(animator->GetBool("Moving"));
    ASSERT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 1.0f);

    Engine::Time::SetTimeScale(0.0f);
    // With no speed left, any walking seen after the pause could only come from the jump below.
    zombie->MoveSpeed = 0.0f;
    // Moves the zombie by about 1.4 while time stands still.
    zombie->GetTransform().SetPosition({0, 0, -2.5f});
    Frames(5);
    EXPECT_TRUE(animator->GetBool("Moving")) << "a paused frame writes nothing";
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 1.0f);

    Engine::Time::SetTimeScale(1.0f);
    // The feeder must have followed the position during the pause. Measured from the place before
    // it, this frame would look like a fast walk.
    Frames(1);
    EXPECT_FALSE(animator->GetBool("Moving")) << "the move made while paused is not a walk";
    EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 0.0f);
}

TEST_F(ZombieAnimatorTest, TheBrokenShieldSwapsToTheUnshieldedSetKeepingThePose) {
    struct Case {
        const char* name;
        bool withUnshieldedSet;
        const AnimatorController* after;
    };
    // Without an unshielded set the animator goes back to the set it was created with.
    for (const Case& c : {Case{"own unshielded set", true, unshieldedSet.get()}, Case{"the animator's set", false, ownSet.get()}}) {
        SCOPED_TRACE(c.name);
        Build(-1.0f, true, c.withUnshieldedSet);
        EXPECT_EQ(animator->Controller(), shieldedSet) << "the shielded set while the door is intact";
        Frames(5);
        ASSERT_TRUE(animator->GetBool("Moving"));

        // The two counters are added so that the same check works whichever set takes over.
        const int posesBefore = ownPoses + unshieldedPoses;
        // 6 exceeds the shield's 5 points. The swap happens inside this call, as no frame runs
        // before the checks.
        zombie->ApplyDamage(6.0f);
        ASSERT_FALSE(shield->IsIntact());
        EXPECT_EQ(animator->Controller().get(), c.after);
        // The parameters have to be carried into the new controller; fresh ones would show the
        // zombie standing for a moment.
        EXPECT_TRUE(animator->GetBool("Moving")) << "the new set carries on walking";
        EXPECT_FALSE(animator->GetBool("Eating"));
        EXPECT_FLOAT_EQ(animator->GetFloat("WalkSpeed"), 1.0f);
        EXPECT_GT(ownPoses + unshieldedPoses, posesBefore) << "posed in the same frame";

        // The reset restores the shield, puts the shielded set back and clears the walking flag
        // left from before.
        zombie->ResetForSpawn();
        EXPECT_EQ(animator->Controller(), shieldedSet) << "a new spawn carries its door again";
        EXPECT_FALSE(animator->GetBool("Moving"));
        Engine::Destroy(zombie->GetGameObject());
        Frames(1);
    }
}

} // namespace
