/*
 * Moves a capsule controller through small scenes of boxes and ramps, then checks where it ends
 * up, which collision flags Move returns and whether it counts as grounded. The fixture puts the
 * player just above a floor whose top is at y = 0. Tests either call Move directly or use Walk,
 * which adds a downward part to its sub-steps so that the body keeps touching the floor. Tests
 * that loop over cases share one world, so a case puts the player back at the start and destroys
 * its obstacle before the next begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Engine/Core/Log.h"
#include "Engine/Physics/CharacterController.h"
#include "Engine/Physics/SphereCollider.h"
#include "Engine/Scene/Transform.h"
#include "PhysicsTestWorld.h"

namespace {

using Engine::CharacterController;
using Engine::CollisionFlags;
using Engine::Physics;

// A player-sized capsule (radius 0.5, height 2, feet at the object's position) on a floor.
class CharacterControllerTest : public PhysicsTestWorld {
protected:
    // The base SetUp has to run first, because Ground and Object create their objects in the scene
    // it loads.
    void SetUp() override {
        PhysicsTestWorld::SetUp();
        Ground();
        player = &Object("Player", {0, 0.05f, 0}, Engine::Layers::NameToLayer("Player"));
        // A centre at half the height puts the capsule's bottom at the object's origin, so
        // Position().y reads directly as the height of the feet.
        controller = &player->AddComponent<CharacterController>(0.5f, 2.0f, glm::vec3(0, 1, 0));
        // The step tests depend on this value: 0.25 must be climbed and 0.45 must not.
        controller->SetStepOffset(0.3f);
    }

    glm::vec3 Position() const { return player->GetTransform().Position(); }

    // Walks in short sub-steps with a little gravity, as the player's movement does.
    void Walk(const glm::vec3& direction, float distance) {
        // The loop counts distance asked for, not distance covered, so a blocked body stops short
        // instead of looping on. The direction must not be zero, since it is normalized. Each 0.1
        // forward comes with 0.05 down, enough to follow a floor or settle after a step.
        const float step = 0.1f;
        for (float done = 0.0f; done < distance; done += step) {
            controller->Move(glm::normalize(direction) * step + glm::vec3(0, -0.05f, 0));
        }
    }

    Engine::GameObject* player = nullptr;
    CharacterController* controller = nullptr;
};

TEST_F(CharacterControllerTest, FallsOntoTheGroundAndReportsGroundedAfterTheMove) {
    player->GetTransform().SetPosition({0, 2, 0});
    // From y = 2 the feet end at 1.5, still clear of the floor, so no side is reported.
    EXPECT_EQ(controller->Move({0, -0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(controller->IsGrounded());
    EXPECT_NEAR(Position().y, 1.5f, 1e-3f);

    CollisionFlags flags = CollisionFlags::None;
    // The remaining 1.5 takes about three moves of 0.5; the cap of ten ends the loop if landing is
    // never reported. The flags kept are those of the move that landed.
    for (int i = 0; i < 10 && !controller->IsGrounded(); ++i) flags = controller->Move({0, -0.5f, 0});
    EXPECT_TRUE(controller->IsGrounded());
    EXPECT_TRUE(Engine::HasFlag(flags, CollisionFlags::Below));
    // The controller may rest up to its skin width away from the surface, so the tolerance
    // includes it.
    EXPECT_NEAR(Position().y, 0.0f, controller->SkinWidth() + 1e-3f) << "resting on the floor, not in it";

    controller->Move({0, 0.5f, 0});
    EXPECT_FALSE(controller->IsGrounded()) << "jumping leaves the ground";
}

TEST_F(CharacterControllerTest, SlidesAlongAWallItWalksIntoAtAnAngle) {
    // A long wall whose near face is at x = 2.
    Box("Wall", {2.5f, 1, 0}, {1, 2, 40});
    // Each sub-step asks for about 0.07 along x and along z. Over 8 m that is some 5.6 along z, so
    // passing 4.5 shows the wall took only the x part. With a radius of 0.5, the centre can't get
    // beyond x = 1.5.
    Walk({1, 0, 1}, 8.0f);
    EXPECT_LE(Position().x, 1.5f + 1e-3f) << "stopped by the wall";
    EXPECT_GT(Position().x, 1.4f) << "reached the wall";
    EXPECT_GT(Position().z, 4.5f) << "kept sliding along it";
    EXPECT_NEAR(Position().y, 0.0f, 0.05f);
    // One more push into the wall must report the side contact, while its small downward part
    // keeps the body grounded.
    EXPECT_TRUE(Engine::HasFlag(controller->Move({0.1f, -0.05f, 0}), CollisionFlags::Sides));
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, ClimbsStepsUpToItsStepOffsetAndStopsAtHigherOnes) {
    struct Case {
        float StepHeight;
        bool Climbs;
    };
    // The heights lie on both sides of the fixture's step offset of 0.3.
    const Case cases[] = {{0.1f, true}, {0.25f, true}, {0.45f, false}, {0.8f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.StepHeight);
        // The step's face is at z = 1.
        auto& step = Box("Step", {0, c.StepHeight * 0.5f, 3}, {4, c.StepHeight, 4});
        player->GetTransform().SetPosition({0, 0.05f, 0});
        // The start is 0.05 above the floor, so moving 0.1 down makes contact and sets the
        // grounded state before the walk.
        controller->Move({0, -0.1f, 0});
        ASSERT_TRUE(controller->IsGrounded());

        // An unhindered walk ends near z = 2.5, on top of the step, which reaches from z = 1 to 5.
        // A blocked one stops at 0.5, the face minus the radius.
        Walk({0, 0, 1}, 2.5f);
        if (c.Climbs) {
            EXPECT_GT(Position().z, 1.5f) << "walked onto the step";
            EXPECT_NEAR(Position().y, c.StepHeight, 0.05f) << "standing on top";
        } else {
            EXPECT_LE(Position().z, 0.5f + 1e-3f) << "stopped at its face";
            EXPECT_NEAR(Position().y, 0.0f, 0.05f) << "still on the floor";
        }
        EXPECT_TRUE(controller->IsGrounded());
        // A step left behind would stand in the same place as the next case's step and decide its
        // outcome.
        Engine::Destroy(step.GetGameObject());
    }
}

// A flight of stairs as the cellar's: the player's body walks up it a frame's walk at a
// time, each step's edge under the lifted body as it goes.
TEST_F(CharacterControllerTest, WalksUpAFlightOfStairsAFrameAtATime) {
    controller->SetRadius(0.35f);
    constexpr int Steps = 11;
    // Each rise is about 0.245, within the step offset of 0.3. The run of 0.31 is shorter than the
    // body's 0.7 diameter, so the body is over several steps at once.
    constexpr float Rise = 2.7f / Steps, Run = 0.31f;
    for (int i = 0; i < Steps; ++i) {
        const float top = static_cast<float>(i + 1) * Rise;
        // Each box reaches from the floor up to its own top, so the flight has no gaps beneath it.
        // The first one spans z = 1 to 1.31.
        Box("Step", {0, top * 0.5f, 1.0f + (static_cast<float>(i) + 0.5f) * Run}, {2, top, Run});
    }
    // The top is at 2.6 + 0.1 = 2.7, level with the last step, and the landing begins at z = 4.41
    // where the stairs end.
    Box("Landing", {0, 2.6f, 1.0f + Steps * Run + 2.0f}, {2, 0.2f, 4});
    controller->Move({0, -0.1f, 0});
    ASSERT_TRUE(controller->IsGrounded());
    // 120 frames at 4 m/s ask for 8 m, which ends on the landing, short of its far edge at 8.41.
    for (int frame = 0; frame < 120; ++frame) controller->Move({0, -0.1f, 4.0f / 60.0f});
    EXPECT_NEAR(Position().y, 2.7f, 0.05f) << "at the top, at z " << Position().z;
}

// A doorway over a threshold: room for the body standing on it, but not for the body lifted
// by its whole step offset. The lifted move hits the lintel; the body still walks through.
TEST_F(CharacterControllerTest, WalksOverAThresholdUnderALowLintel) {
    // The threshold's face is at z = 1; the lintel's underside is 2.2 up, the head 2.1 on the threshold.
    Box("Threshold", {0, 0.05f, 3}, {4, 0.1f, 4});
    // Lifted from the floor by the full 0.3, the head would be at 2.3 and strike the underside.
    // The lintel spans z = 1 to 1.1, right above the threshold's edge, so the climb and the low
    // ceiling meet in the same moves.
    Box("Lintel", {0, 2.5f, 1.05f}, {4, 0.6f, 0.1f});
    controller->Move({0, -0.1f, 0});
    ASSERT_TRUE(controller->IsGrounded());

    Walk({0, 0, 1}, 2.5f);
    EXPECT_GT(Position().z, 1.5f) << "walked through the doorway";
    EXPECT_NEAR(Position().y, 0.1f, 0.05f) << "standing on the threshold";
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, SlopesSteeperThanTheLimitAreWalls) {
    struct Case {
        float Degrees;
        bool Climbs;
    };
    // No slope limit is set here, so the cases rely on the controller's default lying between 40
    // and 60 degrees.
    const Case cases[] = {{20.0f, true}, {40.0f, true}, {60.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "slope " << c.Degrees);
        // A ramp rising along +z, starting at about z = 1.
        Engine::GameObject& ramp = Object("Ramp", {0, 0, 0});
        const float length = 10.0f;
        const float angle = glm::radians(c.Degrees);
        ramp.GetTransform().SetRotation(glm::angleAxis(-angle, glm::vec3(1, 0, 0)));
        // This offset puts the lower edge of the ramp's top face at y = 0, z = 1 for any angle:
        // half the length is taken back along the slope and half the thickness along its normal.
        // The body thus meets the slope itself and not a ledge.
        ramp.GetTransform().SetPosition({0, std::sin(angle) * length * 0.5f - std::cos(angle) * 0.5f,
                                         1 + std::cos(angle) * length * 0.5f + std::sin(angle) * 0.5f});
        ramp.AddComponent<Engine::BoxCollider>(glm::vec3(4, 1, length));
        player->GetTransform().SetPosition({0, 0.05f, 0});

        Walk({0, 0, 1}, 4.0f);
        if (c.Climbs) {
            EXPECT_GT(Position().y, 0.5f) << "went up the ramp";
        } else {
            EXPECT_LT(Position().y, 0.35f) << "held at the foot of the ramp";
            EXPECT_LT(Position().z, 1.5f);
        }
        Engine::Destroy(ramp);
    }
}

TEST_F(CharacterControllerTest, IsAColliderForQueries) {
    Engine::RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({5, 1, 0}, {-1, 0, 0}, hit, 10.0f));
    EXPECT_EQ(hit.Collider, controller);
    EXPECT_NEAR(hit.Point.x, 0.5f, 1e-3f);
    // The ray at the old place must now miss and one at z = 3 must hit, so Move has to carry the
    // collider along with the object.
    controller->Move({0, 0, 3});
    ASSERT_TRUE(Physics::Raycast({5, 1, 3}, {-1, 0, 0}, hit, 10.0f)) << "found where it moved to";
    EXPECT_EQ(hit.Collider, controller);
    EXPECT_FALSE(Physics::Raycast({5, 1, 0}, {-1, 0, 0}, 10.0f));
}

TEST_F(CharacterControllerTest, CollisionRulesDecideWhatBlocksIt) {
    const int enemy = Engine::Layers::NameToLayer("Enemy");
    const int playerLayer = Engine::Layers::NameToLayer("Player");
    // Setup runs on the finished obstacle just before the walk and applies the one rule under
    // test.
    struct Case {
        const char* Name;
        std::function<void(Engine::BoxCollider&)> Setup;
        bool Blocks;
    };
    const Case cases[] = {
        {"plain obstacle", [](Engine::BoxCollider&) {}, true},
        {"excludes the player's layer",
         [&](Engine::BoxCollider& b) {
             b.SetExcludeLayers(1u << playerLayer);
             b.SetLayerOverridePriority(1);
         },
         false},
        {"ignored pair", [&](Engine::BoxCollider& b) { Physics::IgnoreCollision(*controller, b); }, false},
        {"layers ignore each other", [&](Engine::BoxCollider&) { Physics::IgnoreLayerCollision(enemy, playerLayer); },
         false},
        {"trigger", [](Engine::BoxCollider& b) { b.SetIsTrigger(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The near face is at z = 1.5, so a blocked body stays below z = 1. The height of 1 is
        // above the step offset, so it can't be climbed instead.
        auto& obstacle = Box("Corpse", {0, 0.5f, 2}, {4, 1, 1}, enemy);
        c.Setup(obstacle);
        player->GetTransform().SetPosition({0, 0.05f, 0});
        Walk({0, 0, 1}, 3.0f);
        if (c.Blocks) {
            EXPECT_LT(Position().z, 1.0f);
        } else {
            EXPECT_GT(Position().z, 2.5f);
        }
        // The layer rule isn't tied to the obstacle and would outlast it, letting the player
        // through in later cases.
        Physics::IgnoreLayerCollision(enemy, playerLayer, false);
        Engine::Destroy(obstacle.GetGameObject());
    }
}

TEST_F(CharacterControllerTest, DisabledControllerOrBadDisplacementIsLoggedAndDoesNotMove) {
    Engine::CaptureLogScope log;
    controller->SetEnabled(false);
    EXPECT_EQ(controller->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "inactive controller 'Player'"));
    EXPECT_NEAR(Position().x, 0.0f, 1e-6f);
    EXPECT_FALSE(Physics::Raycast({5, 1, 0}, {-1, 0, 0}, 10.0f)) << "a disabled controller is no collider";

    // Enabled again, so that a refusal can now only come from the displacement.
    controller->SetEnabled(true);
    controller->Move({std::nanf(""), 0, 0});
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "not finite"));
    // A NaN position would fail this check too, as NaN is not within any tolerance.
    EXPECT_NEAR(Position().x, 0.0f, 1e-6f);
}

} // namespace
