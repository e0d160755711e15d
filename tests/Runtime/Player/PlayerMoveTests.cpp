/*
 * Drives a player body through simulated frames and checks how stick, run, jump and look input
 * turn into velocity, position, facing and sound. Spawn builds the body on the shared floor and
 * connects it to an input source and the lock service; a test then writes to that input, advances
 * with Frames and reads the result. State carries over from frame to frame, so the order of input,
 * frames and checks is part of what is tested. A plain test counts movement sub-steps without a
 * world, and a small second fixture covers putting a saved position back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "Engine/Physics/CharacterController.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Inputs/MobileInput.h"
#include "Infrastructure/Services/Inputs/PlayerControlLockService.h"
#include "Runtime/Audio/Core/IndoorAudioZone.h"
#include "Runtime/Player/CharacterControllerMotion.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/Player/PlayerSaveTarget.h"
#include "Support/GameplayWorld.h"

namespace {

using Runtime::Player::CharacterControllerMotion;
using Runtime::Player::PlayerMove;
namespace Inputs = Infrastructure::Services::Inputs;

// Outlive the world, whose teardown still disables the body that reads them.
struct MoveFakes {
    TestSupport::FakeInput input;
    // Takes a reference to input in its initialiser, so input has to stay declared above it.
    Inputs::PlayerControlLockService locks{input, nullptr};
};

// Bases are destroyed in reverse order, so GameplayWorld has to stay last in this list: it is then
// torn down while the input and locks in MoveFakes still exist.
class PlayerMoveTest : public ::testing::Test, protected MoveFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override { Ground(); }

    // A player-sized body standing on the floor, driven by the given input.
    PlayerMove& Spawn(Inputs::IInput& source, glm::vec3 at = {0, 0.02f, 0}) {
        // The capsule is 1.8 high with its centre 0.9 up, so its lowest point sits at the object's
        // own position and the at argument is where the feet go.
        player = &Object("Player", at);
        controller = &player->AddComponent<Engine::CharacterController>(0.35f, 1.8f, glm::vec3(0, 0.9f, 0));
        controller->SetStepOffset(0.3f);
        cameraRoot = &player->CreateChild("CameraRoot").GetTransform();
        move = &player->AddComponent<PlayerMove>();
        move->CameraRoot = cameraRoot;
        // Only the address of source is passed on, so the input has to live until the body is
        // gone. The lock service is the fixture's, which lets a test stop this body through locks.
        move->Construct(&source, nullptr, &locks, nullptr, nullptr);
        return *move;
    }
    // Leaves the vertical part out, so a fall or a jump does not change it.
    float Speed() const { return glm::length(move->HorizontalVelocity()); }
    glm::vec3 Position() const { return player->GetTransform().Position(); }

    // These four describe the latest spawned body. Each Spawn overwrites them, and once that body
    // has been destroyed they must not be used until the next Spawn.
    Engine::GameObject* player = nullptr;
    Engine::CharacterController* controller = nullptr;
    Engine::Transform* cameraRoot = nullptr;
    PlayerMove* move = nullptr;
};

TEST_F(PlayerMoveTest, FullInputReachesTheTargetSpeedAndNoMore) {
    struct Case {
        const char* name;
        glm::vec2 stick;
        bool run;
        float speed;
    };
    // A diagonal stick of (1, 1) has length 1.41, which would give about 5.7 at a walking speed of
    // 4 if it were not limited. Half a stick has to stay proportional: 0.5 times 4 is 2.
    for (const Case& c : {Case{"diagonal walk", {1, 1}, false, 4.0f}, Case{"forward run", {0, 1}, true, 7.0f},
                          Case{"half stick", {0.5f, 0}, false, 2.0f}}) {
        SCOPED_TRACE(c.name);
        Spawn(input);
        input.move = c.stick;
        input.running = c.run;
        Frames(90);
        EXPECT_NEAR(Speed(), c.speed, 1e-3f);
        // The extra frame lets the destruction take effect before the next case spawns another
        // player at the same spot.
        Engine::Destroy(*player);
        Frames(1);
    }
}

TEST_F(PlayerMoveTest, ReleasingTheStickStopsFasterOnTouchThanOnDesktop) {
    struct Case {
        const char* name;
        bool touch;
        float seconds;
    };
    // The times are running speed over deceleration: 7 / 40 is 0.175 s on touch and 7 / 14 is 0.5
    // s on desktop.
    for (const Case& c : {Case{"touch", true, 7.0f / 40.0f}, Case{"desktop", false, 7.0f / 14.0f}}) {
        SCOPED_TRACE(c.name);
        Inputs::MobileInput touch(nullptr, nullptr);
        Inputs::IInput& source = c.touch ? static_cast<Inputs::IInput&>(touch) : input;
        Spawn(source);
        if (c.touch) {
            touch.SetMove({0, 1});
            touch.SetRunning(true);
        } else {
            input.move = {0, 1};
            input.running = true;
        }
        Frames(90);
        ASSERT_NEAR(Speed(), 7.0f, 1e-3f);
        if (c.touch) touch.SetMove({0, 0});
        else input.move = {0, 0};
        // Rounds up to whole frames. With a Dt of 1/60, for example, 0.175 s is 10.5 frames and
        // becomes 11, while 0.5 s is 30. Taking off 1e-3 first keeps a rounding error just above a
        // whole number from adding a frame.
        const int frames = static_cast<int>(std::ceil(c.seconds / Dt - 1e-3f));
        Frames(frames - 1);
        EXPECT_GT(Speed(), 0.0f) << "still slowing one frame before";
        Frames(1);
        // Compared exactly: slowing down has to end at zero itself, not creep towards it or swing
        // past it.
        EXPECT_EQ(Speed(), 0.0f);
        // The body reads touch, a local of this loop pass, so it has to be gone before the pass
        // ends.
        Engine::Destroy(*player);
        Frames(1);
    }
}

TEST_F(PlayerMoveTest, AJumpPressedInTheAirIsLost) {
    Spawn(input, {0, 3.0f, 0});
    Frames(2);
    ASSERT_FALSE(controller->IsGrounded());
    input.jump = true;
    Frames(1);
    EXPECT_FALSE(move->IsJumpRequested());
    // A press that was kept for later would show as an upward velocity at the moment of landing,
    // so each frame is checked and not just the last one.
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        EXPECT_LE(move->VerticalVelocity(), 0.0f) << "no jump after landing, frame " << i;
    }
    EXPECT_TRUE(controller->IsGrounded());

    input.jump = true;
    Frames(1);
    // The jump starts at sqrt(70), about 8.37, and the same frame already takes off one Dt of
    // gravity at 25.
    EXPECT_NEAR(move->VerticalVelocity(), std::sqrt(70.0f) - 25.0f * Dt, 1e-3f) << "a jump from the ground";
}

TEST_F(PlayerMoveTest, AMovementLockHoldsTheBodyMidAirAndLookWhileLockedIsDropped) {
    Spawn(input, {0, 3.0f, 0});
    // Five frames of falling give the body a speed, so the lock has something to freeze and a
    // later check can tell a kept speed from a reset one.
    Frames(5);
    const glm::vec3 hanging = Position();
    const float falling = move->VerticalVelocity();
    const glm::quat facing = player->GetTransform().Rotation();

    auto lease = locks.Lock(Inputs::PlayerControlLockFlags::Gameplay);
    input.move = {0, 1};
    // At the sensitivity of 2 used in the look test, 30 frames of 5 units would add up to a turn
    // of 300 degrees. If that were stored during the lock, it would show as a jump in facing on
    // release.
    for (int i = 0; i < 30; ++i) {
        input.look = {5.0f, 3.0f};
        Frames(1);
    }
    EXPECT_EQ(Position(), hanging);
    EXPECT_EQ(move->VerticalVelocity(), falling) << "the fall resumes where it stopped";
    EXPECT_EQ(Speed(), 0.0f);
    EXPECT_GE(input.lookReads, 30) << "look is read and thrown away";

    lease->Dispose();
    // Centres the stick before the first unlocked frame, so that frame shows the fall alone.
    input.move = {0, 0};
    Frames(1);
    EXPECT_LT(Position().y, hanging.y);
    EXPECT_LT(glm::length(glm::vec4(player->GetTransform().Rotation().x - facing.x,
                                    player->GetTransform().Rotation().y - facing.y,
                                    player->GetTransform().Rotation().z - facing.z,
                                    player->GetTransform().Rotation().w - facing.w)),
              1e-5f)
        << "no snap after the lock";
}

TEST_F(PlayerMoveTest, LookTurnsTheBodyAndPitchesTheCameraWithinItsLimits) {
    Spawn(input);
    input.look = {45.0f, 0.0f};
    Frames(1);
    EXPECT_NEAR(glm::degrees(glm::eulerAngles(player->GetTransform().Rotation()).y), 90.0f, 1e-2f)
        << "45 units at sensitivity 2";
    // Look and pitch have opposite signs. At sensitivity 2 this asks for 200 degrees, which is
    // held at the upper limit of 80.
    input.look = {0.0f, -100.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(move->Pitch(), 80.0f);
    // From 80 this asks for 200 degrees the other way, to -120, and is held at -80.
    input.look = {0.0f, 100.0f};
    Frames(1);
    EXPECT_FLOAT_EQ(move->Pitch(), -80.0f);
}

TEST(CharacterControllerMotionTest, SubStepsFollowTheCapsuleAndStopAtSixteen) {
    struct Case {
        float radius, stepOffset;
        glm::vec3 displacement;
        int steps;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Two metres in 14 steps is about 0.14 m each. Ten metres would need far more than 16 at that
    // length, so the cap decides. The tiny capsule takes 0.3 m in six steps of 0.05. No movement
    // still counts as one step, and so does an infinite one, whose quotient could not be converted
    // to an int.
    for (const Case& c : {Case{0.5f, 0.3f, {2, 0, 0}, 14}, Case{0.5f, 0.3f, {10, 0, 0}, 16},
                          Case{0.5f, 0.3f, {0, 0, 0}, 1}, Case{0.05f, 0.05f, {0.3f, 0, 0}, 6},
                          Case{0.5f, 0.3f, {inf, 0, 0}, 1}}) {
        SCOPED_TRACE(testing::Message() << c.displacement.x << " m");
        Engine::CharacterController controller(c.radius, 2.0f);
        controller.SetStepOffset(c.stepOffset);
        EXPECT_EQ(CharacterControllerMotion::StepCount(controller, c.displacement), c.steps);
    }
}

TEST_F(PlayerMoveTest, SoundsFollowLandingAndStepsButATeleportIsSilent) {
    RecordSounds({"player_land", "player_jump", "player_step_grass", "player_step_wood", "player_step_soil"});
    Spawn(input, {0, 1.0f, 0});
    move->footstepSoundsEnabled = true;
    Frames(60);
    EXPECT_EQ(Played("player_land"), 1);

    input.move = {0, 1};
    Frames(60);  // about 4 m at walking speed
    EXPECT_GE(Played("player_step_grass"), 2);

    // The player has to come to rest before the counts are taken, or a last step from walking
    // could be mistaken for one caused by the teleport.
    input.move = {0, 0};
    Frames(30);
    const int steps = Played("player_step_grass");
    const int landings = Played("player_land");
    player->GetTransform().SetPosition(Position() + glm::vec3(5, 0, 0));
    Frames(2);
    EXPECT_EQ(Played("player_step_grass"), steps) << "a 5 m move in one frame plays nothing";
    EXPECT_EQ(Played("player_land"), landings);

    input.jump = true;
    Frames(2);
    EXPECT_EQ(Played("player_jump"), 1);
}

TEST_F(PlayerMoveTest, TheSurfaceWordsPickTheStepSoundWoodBeforeSoil) {
    struct Case {
        const char* name;
        const char* sound;
    };
    // Case does not matter, as SOIL and HOUSE show. Names with words from both groups, such as
    // "Dirt Wood Floor" and "Stair soil", have to give wood, and a name with no known word falls
    // back to grass.
    for (const Case& c : {Case{"Garden Bed SOIL", "player_step_soil"}, Case{"PlantPlace 3", "player_step_soil"},
                          Case{"Dirt Wood Floor", "player_step_wood"}, Case{"Stair soil", "player_step_wood"},
                          Case{"Meadow", "player_step_grass"}, Case{"HOUSE porch", "player_step_wood"}}) {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(PlayerMove::StepSoundForName(c.name), c.sound);
    }

    // On a collider: its name and its material's name count; inside an indoor zone it is wood.
    Engine::GameObject& bed = Object("Bed", {10, 0.0f, 0});
    bed.AddComponent<Engine::BoxCollider>(glm::vec3(2, 0.1f, 2));
    bed.AddComponent<Engine::MeshRenderer>(nullptr, Engine::Material::Create("Dark Dirt"));
    EXPECT_STREQ(PlayerMove::SurfaceStepSound({10, 0, 0}), "player_step_soil");
    EXPECT_STREQ(PlayerMove::SurfaceStepSound({0, 0, 0}), "player_step_grass");
    // This is the point that gave grass just above, so the change to wood comes from the zone
    // alone.
    Object("Room", {0, 0, 0}).AddComponent<Runtime::Audio::IndoorAudioZone>().Configure({{{0, 1, 0}, {4, 2, 4}}});
    EXPECT_STREQ(PlayerMove::SurfaceStepSound({0, 0, 0}), "player_step_wood");
}

} // namespace

namespace {

class PlayerSaveTargetTest : public ::testing::Test, protected TestSupport::GameplayWorld {};

TEST_F(PlayerSaveTargetTest, ARestoreMovesThePlayerInOneStepAndLeavesTheCapsuleOn) {
    Ground();
    Engine::GameObject& player = Object("Player", {0, 0.02f, 0});
    auto& controller = player.AddComponent<Engine::CharacterController>(0.35f, 1.8f, glm::vec3(0, 0.9f, 0));
    auto& target = player.AddComponent<Runtime::Player::PlayerSaveTarget>();
    // A wall between here and the saved place: the restore must not collide its way there.
    Box("Wall", {5, 1, 0}, {1, 2, 10});
    Infrastructure::Services::PlayerSaves::PlayerTransformSaveData saved;
    saved.HasTransform = true;
    saved.Position = {10, 0.02f, 0};
    saved.Rotation = Infrastructure::Services::PlayerSaves::SerializableQuaternion(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    target.RestoreSave(&saved);
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(10, 0.02f, 0));
    // A restore that turns the controller off to get past the wall has to turn it on again, or the
    // player could no longer move.
    EXPECT_TRUE(controller.Enabled());
    const auto captured = target.CaptureSave();
    EXPECT_TRUE(captured.HasTransform);
    EXPECT_EQ(captured.Position, saved.Position);

    // HasTransform is left at its default here. Such a save and a null pointer both have to leave
    // the player where the first restore put it.
    Infrastructure::Services::PlayerSaves::PlayerTransformSaveData none;
    target.RestoreSave(&none);
    target.RestoreSave(nullptr);
    EXPECT_EQ(player.GetTransform().Position(), glm::vec3(10, 0.02f, 0)) << "no transform, no move";
}

} // namespace
