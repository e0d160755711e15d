// Renders the Gameplay scene under a private Xvfb at four hours and checks that dawn,
// noon, dusk and night look different.
#include <algorithm>
#include <array>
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
#include <glm/geometric.hpp>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Player/PlayerMove.h"

// Mesa and SDL keep a few driver allocations until exit; they are not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libLLVM\nleak:swrast_dri\nleak:libgallium\nleak:libGLX_mesa\nleak:libGLX\nleak:libX11\n"
           "leak:libSDL2\nleak:libdbus\nleak:libglapi\nleak:libEGL_mesa\n";
}

namespace {

constexpr int Width = 640;
constexpr int Height = 360;

struct Shot {
    float Hour = 0;
    std::vector<std::uint8_t> Pixels;

    glm::vec3 At(int x, int yFromTop) const {
        x = std::clamp(x, 0, Width - 1);
        yFromTop = std::clamp(yFromTop, 0, Height - 1);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * Width + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
    // Mean colour of a rectangle.
    glm::vec3 Mean(int left, int right, int fromTop, int toTop) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        for (int y = fromTop; y < toTop; ++y) {
            for (int x = left; x < right; x += 2) {
                sum += At(x, y);
                ++n;
            }
        }
        return sum / static_cast<float>(n);
    }
    glm::vec3 Sky() const { return Mean(0, Width, 0, 12); }
    // The garden in front of the camera: path, beds and meadow, in whatever light falls there.
    glm::vec3 Garden() const { return Mean(0, Width, Height * 2 / 3, Height); }
    // The beds at the sides, lit by sun and sky rather than by the lanterns on the path.
    glm::vec3 Ground() const {
        return (Mean(0, Width / 6, Height * 2 / 3, Height) + Mean(Width * 5 / 6, Width, Height * 2 / 3, Height)) * 0.5f;
    }
    glm::vec3 AtWorld(const glm::vec3& world) const {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return At(static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y));
    }
};

float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

class GameplayScreenshots : public ::testing::Test {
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
        ASSERT_TRUE(rig_) << "Xvfb runs on " << display_->Name() << " but no window opens: " << error;
        window_ = &rig_->Window();
        host_ = &rig_->Host();
        overlay_ = &rig_->Overlay();
        renderer_ = &rig_->Renderer();
        Content::RegisterGameContent(*host_);
        Engine::Host::RunLoadHooks();
        host_->Scenes().LoadScene("Gameplay");
        TestSupport::WaitForSaveRestore(*host_);
        ASSERT_EQ(host_->Scenes().ActiveScene()->Name(), "Gameplay");
        TestSupport::EnterGameplay(*host_->Scenes().ActiveScene());
        calendar_ = host_->Scenes().ActiveScene()->FindFirst<Runtime::Environment::GameCalendar>();
        ASSERT_NE(calendar_, nullptr);
        StandBeforeTheGarden();
    }

    // The player starts in the house; these shots look at the garden from the doorstep,
    // a little downwards, with the body held still.
    void StandBeforeTheGarden() {
        Engine::Scene& scene = *host_->Scenes().ActiveScene();
        auto* move = scene.FindFirst<Runtime::Player::PlayerMove>();
        ASSERT_NE(move, nullptr);
        move->SetEnabled(false);
        Engine::Transform& body = move->GetTransform();
        body.SetPositionAndRotation({0, 0.1f, -2.5f}, glm::quat(1, 0, 0, 0));
        move->CameraRoot->SetLocalRotation(glm::angleAxis(glm::radians(8.0f), glm::vec3(1, 0, 0)));
    }

    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    Shot Take(float hour) {
        calendar_->Restore(1, hour);
        window_->PumpEvents();
        host_->Step(1.0f / 60.0f);
        host_->Step(1.0f / 60.0f);
        renderer_->Render();
        Shot shot{hour, renderer_->ReadPixels(Width, Height)};
        window_->SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-gameplay-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / ("hour-" + std::to_string(static_cast<int>(hour)) + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, shot.Pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        return shot;
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-gameplay-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::SdlWindow* window_ = nullptr;
    Engine::Host* host_ = nullptr;
    Engine::Overlay2D* overlay_ = nullptr;
    Engine::GlRenderer* renderer_ = nullptr;
    Runtime::Environment::GameCalendar* calendar_ = nullptr;
};

TEST_F(GameplayScreenshots, DawnNoonDuskAndNightLookDifferent) {
    const std::array<Shot, 4> shots{Take(6.0f), Take(12.0f), Take(19.0f), Take(23.0f)};
    const Shot& dawn = shots[0];
    const Shot& noon = shots[1];
    const Shot& dusk = shots[2];
    const Shot& night = shots[3];

    for (std::size_t a = 0; a < shots.size(); ++a) {
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            SCOPED_TRACE(testing::Message() << shots[a].Hour << ":00 against " << shots[b].Hour << ":00");
            EXPECT_GT(glm::length(shots[a].Sky() - shots[b].Sky()), 0.06f);
            // The field's dark soil fills most of the garden band and shows the light's tint less.
            EXPECT_GT(glm::length(shots[a].Garden() - shots[b].Garden()), 0.03f);
        }
    }

    // Noon: a blue sky over the brightest garden.
    EXPECT_GT(noon.Sky().b, noon.Sky().r + 0.1f);
    for (const Shot* other : {&dawn, &dusk, &night}) EXPECT_GT(Luma(noon.Ground()), Luma(other->Ground()));
    // Dawn and dusk are warm; night is the darkest, sky and garden alike.
    EXPECT_GT(dawn.Sky().r - dawn.Sky().b, noon.Sky().r - noon.Sky().b + 0.1f);
    EXPECT_GT(dusk.Garden().r - dusk.Garden().b, noon.Garden().r - noon.Garden().b);
    for (const Shot* other : {&dawn, &noon, &dusk}) {
        EXPECT_LT(Luma(night.Sky()), Luma(other->Sky()));
        EXPECT_LT(Luma(night.Ground()), Luma(other->Ground()));
    }
    // The lanterns glow at night only.
    const glm::vec3 lantern{1.25f, 2.35f, 6.0f};
    EXPECT_GT(Luma(night.AtWorld(lantern)), 0.8f);
    EXPECT_LT(Luma(noon.AtWorld(lantern)), Luma(night.AtWorld(lantern)) - 0.1f);
}

} // namespace
