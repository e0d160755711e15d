// The tutorial guidance over a small scene of its own under a private Xvfb: three pots in
// view get pulsing yellow rings from the theme's art, a fourth behind the camera gets an
// edge badge. Checked by pixels.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>
#include <gtest/gtest.h>

#include "Content/UiArt/UiArt.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Material.h"
#include "Engine/Render/MeshRenderer.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/SpriteRegistry.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Runtime::UI::Guidance::TutorialGuidanceOverlay;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

constexpr int Width = 1280;
constexpr int Height = 720;

bool Yellow(const glm::vec3& c) { return c.r > 0.85f && c.g > 0.7f && c.b < 0.4f; }
bool Navy(const glm::vec3& c) { return c.b > c.r + 0.05f && c.r < 0.15f && c.g < 0.2f; }

class TutorialGuidanceScreenshot : public ::testing::Test {
protected:
    static void SetUpTestSuite() { display_ = Engine::XvfbDisplay::Shared(displayError_); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, Engine::HostOptions{}, error);
        ASSERT_TRUE(rig_) << error;
        Content::UiArt::GenerateUiArt(sprites_);
        rig_->Host().Scenes().Register("Guidance", [this](Engine::Scene& scene) { Build(scene); });
        rig_->Host().Scenes().LoadScene("Guidance");
    }

    void Build(Engine::Scene& scene) {
        auto& eye = scene.CreateGameObject("PlayerCamera");
        eye.GetTransform().SetPosition({0, 1.6f, 0});
        camera_ = &eye.AddComponent<Engine::Camera>();
        camera_->SetClearFlags(Engine::CameraClearFlags::SolidColor);
        camera_->SetBackgroundColor({0.25f, 0.35f, 0.3f, 1});

        auto soil = Engine::Material::Create("Pot", Engine::MaterialShader::Unlit);
        soil->SetColor("_Color", {0.45f, 0.25f, 0.15f, 1});
        for (float x : {-3.0f, 0.0f, 3.0f}) {
            auto& pot = Engine::CreatePrimitive(scene, Engine::PrimitiveType::Cube, "Pot");
            pot.GetTransform().SetPosition({x, 0.3f, 8});
            pot.GetTransform().SetLocalScale({0.6f, 0.6f, 0.6f});
            pot.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(soil);
            pots_.push_back(&pot.GetTransform());
        }
        // Behind the camera, a little to the right.
        behind_ = &scene.CreateGameObject("Chest").GetTransform();
        behind_->SetPosition({4, 0.3f, -6});

        auto& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "HudCanvas");
        auto& holder = Engine::UI::UiFactory::CreateUiObject("TutorialGuidance", canvas);
        auto* rect = holder.GetComponent<Engine::UI::RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        overlay_ = &holder.AddComponent<TutorialGuidanceOverlay>();
        overlay_->markerSprite = sprites_.Find(Content::UiArt::GuidanceRingSprite);
        overlay_->Construct(camera_);
    }

    Screenshot Shoot(const std::string& name) {
        rig_->Window().PumpEvents();
        rig_->Host().Step(1.0f / 60.0f);
        rig_->Renderer().Render();
        Screenshot shot{Width, Height, rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-guidance-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + ".png")).string());
        return shot;
    }

    // The share of pixels passing a test in a square around a point.
    template <class Test>
    static float Share(const Screenshot& shot, int cx, int cy, int half, Test test) {
        int hits = 0, all = 0;
        for (int y = cy - half; y <= cy + half; ++y) {
            for (int x = cx - half; x <= cx + half; ++x) {
                hits += test(shot.At(x, y)) ? 1 : 0;
                ++all;
            }
        }
        return static_cast<float>(hits) / static_cast<float>(all);
    }
    // The share of pixels passing a test on three rows around y, from x0 to x1.
    template <class Test>
    static float Strip(const Screenshot& shot, int x0, int x1, int y, Test test) {
        int hits = 0, all = 0;
        for (int row = y - 1; row <= y + 1; ++row) {
            for (int x = x0; x <= x1; ++x) {
                hits += test(shot.At(x, row)) ? 1 : 0;
                ++all;
            }
        }
        return static_cast<float>(hits) / static_cast<float>(all);
    }
    // Where a world point lands, from the top-left.
    glm::ivec2 OnScreen(const glm::vec3& world) const {
        const glm::vec3 s = camera_->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y)};
    }

    static inline Engine::XvfbDisplay* display_ = nullptr;
    static inline std::string displayError_;
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::UI::SpriteRegistry sprites_;
    Engine::Camera* camera_ = nullptr;
    std::vector<Engine::Transform*> pots_;
    Engine::Transform* behind_ = nullptr;
    TutorialGuidanceOverlay* overlay_ = nullptr;
};

TEST_F(TutorialGuidanceScreenshot, PotsInViewGetPulsingYellowRingsAndTheChestBehindAnEdgeBadge) {
    std::vector<Engine::Transform*> targets = pots_;
    targets.push_back(behind_);
    overlay_->ShowWorldMarkers(targets);
    const Screenshot shot = Shoot("guidance");

    const float pixelsPerUnit = static_cast<float>(Height) / (2.0f * std::tan(glm::radians(30.0f)));
    for (Engine::Transform* pot : pots_) {
        const glm::vec3 centre = pot->Position() + overlay_->worldOffset;
        const glm::ivec2 at = OnScreen(centre);
        const float distance = glm::length(centre - camera_->GetTransform().Position());
        // The ring's band lies about 0.4 of the marker's size from its centre, give or take the pulse.
        const int ring = static_cast<int>(0.4f * overlay_->markerWorldSize * pixelsPerUnit / distance);
        // A yellow band on both sides, the background through the middle.
        EXPECT_GT(Strip(shot, at.x - ring * 3 / 2, at.x - ring / 2, at.y, Yellow), 0.1f) << pot->Position().x;
        EXPECT_GT(Strip(shot, at.x + ring / 2, at.x + ring * 3 / 2, at.y, Yellow), 0.1f) << pot->Position().x;
        EXPECT_EQ(Share(shot, at.x, at.y, 2, Yellow), 0.0f) << pot->Position().x;
    }

    // One badge, on the bottom or side edge, navy with the yellow arrow and ring.
    int shown = 0;
    for (const auto& marker : overlay_->Markers()) shown += marker.Badge->GetGameObject().ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);
    const PixelBox badge = TestSupport::ScreenBox(*overlay_->Markers()[3].Badge, Height);
    const int cx = badge.Left + badge.Width / 2, cy = badge.Top + badge.Height / 2;
    EXPECT_TRUE(cx > Width - 100 || cy > Height - 100) << cx << ", " << cy;
    EXPECT_GT(Share(shot, cx, cy, 20, Navy), 0.25f);
    EXPECT_GT(Share(shot, cx, cy, 26, Yellow), 0.15f);
    // Nothing where the chest's circle would be, had it one.
    EXPECT_FALSE(overlay_->Markers()[3].Renderer->Enabled());
}

TEST_F(TutorialGuidanceScreenshot, TheRingsPulseInRealTime) {
    overlay_->ShowWorldMarkers(std::vector<Engine::Transform*>{pots_[1]});
    float smallest = 10.0f, largest = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        rig_->Host().Step(1.0f / 60.0f);
        const float scale = overlay_->Markers()[0].Circle->GetTransform().LocalScale().x;
        smallest = std::min(smallest, scale);
        largest = std::max(largest, scale);
    }
    // Between 1 - 0.18 and 1 + 0.18 times the size within a second and a half of a turn.
    EXPECT_GT(largest / smallest, 1.2f);
    EXPECT_LT(largest / smallest, 1.18f / 0.82f + 0.01f);
}

} // namespace
