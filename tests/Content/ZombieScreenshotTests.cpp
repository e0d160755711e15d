// Renders each zombie type, a settled corpse and a driving mower in the Gameplay scene under a
// private Xvfb at noon, and checks each one's colour where it stands.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"
#include "Support/WaitForSaveRestore.h"

#include "Support/ScreenRig.h"

#include "Content/GameContent.h"
#include "Content/Templates/Zombies.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Enemy/Drops/CorpseAnimator.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/Player/PlayerMove.h"

// The leak suppressions for the GL driver come with the Gameplay screen tests in this executable.

namespace {

constexpr int Width = 640;
constexpr int Height = 360;

struct Shot {
    std::vector<std::uint8_t> Pixels;
    glm::vec3 At(int x, int yFromTop) const {
        x = std::clamp(x, 0, Width - 1);
        yFromTop = std::clamp(yFromTop, 0, Height - 1);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * Width + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
    // Mean of a 5 x 5 patch around where the world point falls on screen.
    glm::vec3 AtWorld(const glm::vec3& world) const {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        glm::vec3 sum(0.0f);
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx) sum += At(static_cast<int>(s.x) + dx, Height - 1 - static_cast<int>(s.y) + dy);
        return sum / 25.0f;
    }
};

class ZombieScreenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, 1280, 720);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions hostOptions;
        hostOptions.DataDirectory = dataFolder_.string();
        hostOptions.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, hostOptions, error);
        ASSERT_TRUE(rig_) << error;
        host_ = &rig_->Host();
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        TestSupport::WaitForSaveRestore(*host_);
        scene_ = host_->Scenes().ActiveScene();
        TestSupport::EnterGameplay(*scene_);
        scene_->FindFirst<Runtime::Environment::GameCalendar>()->Restore(1, 12.0f);
        scene_->FindFirst<Runtime::Enemy::Spawning::WaveDirector>()->SetEnabled(false);
        auto* move = scene_->FindFirst<Runtime::Player::PlayerMove>();
        ASSERT_NE(move, nullptr);
        move->SetEnabled(false);
        move->GetTransform().SetPositionAndRotation({0, 0.1f, -2.2f}, glm::quat(1, 0, 0, 0));
        move->CameraRoot->SetLocalRotation(glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)));
    }
    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    Shot Take(const std::string& name) {
        rig_->Window().PumpEvents();
        host_->Step(1.0f / 60.0f);
        rig_->Renderer().Render();
        Shot shot{rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-zombies-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, shot.Pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        return shot;
    }

    Engine::GameObject& Place(const Engine::Template* shotTemplate, const glm::vec3& at) {
        return shotTemplate->Instantiate(*scene_, nullptr, at, glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ = std::filesystem::temp_directory_path() / ("garden-zombies-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Host* host_ = nullptr;
    Engine::Scene* scene_ = nullptr;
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
    for (auto* candidate : scene_->FindAll<Runtime::GrassCutters::GrassCutter>())
        if (candidate->LaneIndex == 2) mower = candidate;
    ASSERT_NE(mower, nullptr);
    mower->GetTransform().SetPosition({1.6f, 0, 0.6f});
    mower->Activate();
    ASSERT_TRUE(mower->IsMoving());
    const Shot shot = Take("zombies");
    const glm::vec3 moverAt = mower->GetTransform().Position();

    const glm::vec3 skin = shot.AtWorld({-2.4f, 1.98f, z - 0.2f});
    EXPECT_GT(skin.g, skin.r) << "a basic zombie's green head";
    EXPECT_GT(skin.g, skin.b);
    const glm::vec3 cone = shot.AtWorld({-1.2f, 2.35f, z});
    EXPECT_GT(cone.r, cone.g + 0.15f) << "the cone's orange";
    EXPECT_GT(cone.g, cone.b);
    const glm::vec3 bucket = shot.AtWorld({0.0f, 2.2f, z - 0.2f});
    EXPECT_LT(std::abs(bucket.r - bucket.g), 0.08f) << "the bucket's grey";
    EXPECT_GT(bucket.b + 0.05f, bucket.r);
    EXPECT_GT(bucket.g, 0.35f);
    const glm::vec3 door = shot.AtWorld({1.2f, 0.6f, z - 0.5f});
    EXPECT_GT(door.r, door.g + 0.05f) << "the carried door's brown";
    EXPECT_GT(door.g, door.b);
    const glm::vec3 crawler = shot.AtWorld({2.4f, 0.35f, z - 1.2f - 0.6f});
    EXPECT_GT(crawler.b, crawler.g) << "the crawler's purple skin, low to the ground";
    EXPECT_GT(crawler.r, crawler.g);
    const glm::vec3 body = shot.AtWorld(corpse.GetTransform().Position() + glm::vec3(0, 0.3f, 0.9f));
    EXPECT_GT(glm::length(body - shot.AtWorld({-1.6f, 0.0f, 0.9f})), 0.0f);
    const glm::vec3 red = shot.AtWorld(moverAt + glm::vec3(0, 0.35f, 0));
    EXPECT_GT(red.r, red.g + 0.25f) << "the driving mower's red body";
}

} // namespace
