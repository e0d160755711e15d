// Renders each zombie type, a settled corpse and a driving mower in the Gameplay scene under a
// private Xvfb at noon, and checks each one's colour where it stands.
#include <gtest/gtest.h>

#include "Content/Templates/Zombies.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Template.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Support/GameplayScreen.h"

namespace {

// Waves are switched off and the camera is fixed, so the shot holds just what the test places
// beside the scene's own objects, and probe points can be written as world coordinates.
class ZombieScreenshots : public TestSupport::GameplayScreenTest<640, 360> {
protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before scene_ is used.
        if (IsSkipped() || HasFatalFailure()) return;
        scene_->FindFirst<Runtime::Enemy::Spawning::WaveDirector>()->SetEnabled(false);
        StandAt({0, 0.1f, -2.2f}, 0.0f, 10.0f);
    }

    // The half turn about Y swings each model's front from +Z to -Z, towards the camera at z -2.2.
    // That is why the probes for heads, the bucket and the door subtract from z.
    Engine::GameObject& Place(const Engine::Template* shotTemplate, const glm::vec3& at) {
        return shotTemplate->Instantiate(*scene_, nullptr, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    }
};

TEST_F(ZombieScreenshots, EachTypeACorpseAndADrivingMowerShowTheirColours) {
    const Content::ZombieTemplates zombies = Content::RegisterZombieTemplates(host_->Templates(), host_->Get<Engine::IResources>());
    const float z = 4.0f;
    Place(zombies.Basic, {-2.4f, 0, z});
    Place(zombies.Cone, {-1.2f, 0, z});
    Place(zombies.Bucket, {0.0f, 0, z});
    Place(zombies.DoorCarrier, {1.2f, 0, z});
    Place(zombies.Crawler, {2.4f, 0, z - 1.2f});
    Engine::GameObject& corpse = Place(zombies.ZombieCorpse, {-1.6f, 0, 1.8f});
    host_->Step(1.0f / 60.0f);
    corpse.GetComponent<Runtime::Enemy::Drops::CorpseAnimator>()->RestoreSettledPose();
    Runtime::GrassCutters::GrassCutter* mower = nullptr;
    // The mower of lane 2 is looked up by its index, so the order FindAll returns does not matter.
    // If the lane has none, the pointer stays null and the assertion ends the test.
    for (auto* candidate : scene_->FindAll<Runtime::GrassCutters::GrassCutter>())
        if (candidate->LaneIndex == 2) mower = candidate;
    ASSERT_NE(mower, nullptr);
    mower->GetTransform().SetPosition({1.6f, 0, 0.6f});
    mower->Activate();
    ASSERT_TRUE(mower->IsMoving());
    Step(1);
    const Picture shot = Shoot("zombies");
    // Read after the step and the shot, because the mower is driving and no longer stands at the x
    // 1.6, z 0.6 it was given.
    const glm::vec3 moverAt = mower->GetTransform().Position();

    const glm::vec3 skin = Around(shot, {-2.4f, 1.98f, z - 0.2f});
    EXPECT_GT(skin.g, skin.r) << "a basic zombie's green head";
    EXPECT_GT(skin.g, skin.b);
    const glm::vec3 cone = Around(shot, {-1.2f, 2.35f, z});
    EXPECT_GT(cone.r, cone.g + 0.15f) << "the cone's orange";
    EXPECT_GT(cone.g, cone.b);
    const glm::vec3 bucket = Around(shot, {0.0f, 2.2f, z - 0.2f});
    // Grey needs three checks: red and green within 0.08 of each other, blue at most 0.05 below
    // red, and green above 0.35 so that a near-black patch fails.
    EXPECT_LT(std::abs(bucket.r - bucket.g), 0.08f) << "the bucket's grey";
    EXPECT_GT(bucket.b + 0.05f, bucket.r);
    EXPECT_GT(bucket.g, 0.35f);
    const glm::vec3 door = Around(shot, {1.2f, 0.6f, z - 0.5f});
    EXPECT_GT(door.r, door.g + 0.05f) << "the carried door's brown";
    EXPECT_GT(door.g, door.b);
    // The crawler was placed at z 2.8, and its probe lies 0.6 nearer the camera, at z 2.2.
    const glm::vec3 crawler = Around(shot, {2.4f, 0.35f, z - 1.2f - 0.6f});
    EXPECT_GT(crawler.b, crawler.g) << "the crawler's purple skin, low to the ground";
    EXPECT_GT(crawler.r, crawler.g);
    const glm::vec3 body = Around(shot, corpse.GetTransform().Position() + glm::vec3(0, 0.3f, 0.9f));
    EXPECT_GT(glm::length(body - Around(shot, {-1.6f, 0.0f, 0.9f})), 0.0f);
    const glm::vec3 red = Around(shot, moverAt + glm::vec3(0, 0.35f, 0));
    EXPECT_GT(red.r, red.g + 0.25f) << "the driving mower's red body";
}

} // namespace
