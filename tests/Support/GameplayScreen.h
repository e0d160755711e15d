#pragma once
// Game screen tests only: the Gameplay scene in a window under a private Xvfb, with the
// content loaded and shots written as PNGs named after the suite. Header only; a test that
// includes it links the screen rig.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Player/PlayerMove.h"
#include "Support/EnterGameplay.h"
#include "Support/WaitForSaveRestore.h"
#include "Support/ScreenPicture.h"
#include "Support/ScreenRig.h"
#include "Support/TestPictures.h"

namespace TestSupport {

// Base of a screen test suite at Width x Height. By default SetUp presses Continue on the
// menu and sets noon of day 1; a suite that looks at the menu itself clears EntersPlay.
template <int W, int H, class Base = ::testing::Test>
class GameplayScreenTest : public Base {
public:
    static constexpr int Width = W;
    static constexpr int Height = H;
    using Picture = ScreenPicture<W, H>;

protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, std::max(W, 1280), std::max(H, 720));
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = dataFolder_.string();
        options.Headless = false;
        std::string error;
        rig_ = ScreenRig::Open(W, H, options, error);
        ASSERT_TRUE(rig_) << "Xvfb runs on " << display_->Name() << " but no window opens: " << error;
        host_ = &rig_->Host();
        PrepareHost(*host_);
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        WaitForSaveRestore(*host_);
        scene_ = host_->Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        ASSERT_EQ(scene_->Name(), "Gameplay");
        installer_ = scene_->template FindFirst<Runtime::Installers::GameplayInstaller>(true);
        ASSERT_NE(installer_, nullptr);
        if (!EntersPlay) return;
        EnterGameplay(*scene_);
        calendar_ = scene_->template FindFirst<Runtime::Environment::GameCalendar>();
        ASSERT_NE(calendar_, nullptr);
        calendar_->Restore(1, 12.0f);
    }
    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    // Runs before the content registers: what the app would set up first (its input mode,
    // its input backend).
    virtual void PrepareHost(Engine::Host&) {}

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            host_->Step(1.0f / 60.0f);
        }
    }
    // Draws the frame as it stands and keeps it as "<suite>/<name>.png" in the temp folder.
    Picture Shoot(const std::string& name) {
        rig_->Window().PumpEvents();
        rig_->Renderer().Render();
        Picture picture{rig_->Renderer().ReadPixels(W, H)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / (SuiteFolder() + "-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Engine::PngFile::Write(path, W, H, picture.Pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        TestPictures::Written(path);
        return picture;
    }

    // Where a world point shows, in picture pixels from the top left.
    static glm::ivec2 OnScreen(const glm::vec3& world) {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), H - 1 - static_cast<int>(s.y)};
    }
    // Mean colour of the square of (2 half + 1) pixels around where a world point shows.
    static glm::vec3 Around(const Picture& picture, const glm::vec3& world, int half = 2) {
        const glm::ivec2 centre = OnScreen(world);
        glm::vec3 sum(0.0f);
        for (int dy = -half; dy <= half; ++dy)
            for (int dx = -half; dx <= half; ++dx) sum += picture.At(centre.x + dx, centre.y + dy);
        const float side = static_cast<float>(2 * half + 1);
        return sum / (side * side);
    }

    // Holds the body still at a pose; the camera pitched down by the given angle.
    void StandAt(const glm::vec3& position, float yawDegrees, float pitchDownDegrees = 0.0f) {
        auto* move = scene_->template FindFirst<Runtime::Player::PlayerMove>();
        ASSERT_NE(move, nullptr);
        move->SetEnabled(false);
        move->GetTransform().SetPositionAndRotation(position,
                                                    glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        move->CameraRoot->SetLocalRotation(glm::angleAxis(glm::radians(pitchDownDegrees), glm::vec3(1, 0, 0)));
    }

    bool EntersPlay = true;
    std::unique_ptr<ScreenRig> rig_;
    Engine::Host* host_ = nullptr;
    Engine::Scene* scene_ = nullptr;
    Runtime::Installers::GameplayInstaller* installer_ = nullptr;
    Runtime::Environment::GameCalendar* calendar_ = nullptr;

private:
    static std::string SuiteFolder() {
        std::string name = "garden";
        if (const auto* info = ::testing::UnitTest::GetInstance()->current_test_info()) {
            name += "-";
            for (const char c : std::string(info->test_suite_name()))
                name += static_cast<char>(std::tolower(static_cast<unsigned char>(c == '/' ? '-' : c)));
        }
        return name;
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / (SuiteFolder() + "-data-" + std::to_string(getpid()));
};

} // namespace TestSupport
