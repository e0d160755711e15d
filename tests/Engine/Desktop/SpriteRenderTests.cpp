// Sprite renderers in a real frame under a private Xvfb: blended quads after the opaque
// geometry, hidden behind it, never hiding what comes after them.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
#include "Engine/UI/Painter.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Texture.h"
#include "Support/ScreenRig.h"

// The driver's leak suppressions are DesktopRenderTests.cpp's, in the same binary.

namespace {

// ReadPixels and At must agree on this size, because At turns a column and a row into a byte index
// with Width as the row length.
constexpr int Width = 640;
constexpr int Height = 360;

// A white disc on a transparent square: its corners show what lies behind.
std::shared_ptr<const Engine::UI::Sprite> Disc() {
    auto texture = Engine::UI::Texture::Create(64, 64, "Test/Disc");
    Engine::UI::Painter painter(*texture);
    // The radius of 30 reaches almost to the edges of the 64 by 64 texture, but a corner is about
    // 45 from the centre and so stays transparent.
    painter.Fill(Engine::UI::Shape::Disc({32, 32}, 30), Engine::UI::Paint::Solid(Engine::UI::Color(1, 1, 1, 1)));
    return Engine::UI::Sprite::Create("Test/Disc", texture, {}, {}, 64.0f);
}

class SpriteRender : public ::testing::Test {
protected:
    // Runs once before the suite's tests; on failure display_ stays null and displayError_ keeps
    // the reason for SetUp to report.
    static void SetUpTestSuite() { display_ = Engine::XvfbDisplay::Shared(displayError_); }

    void SetUp() override {
        // A machine without Xvfb skips the test, and the skip leaves SetUp before a rig is opened.
        // With a display present, a window that does not open is a failure.
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, Engine::HostOptions{}, error);
        ASSERT_TRUE(rig_) << "no window opens: " << error;
    }

    // Runs the builder as a registered scene, steps the host twice with the window's events pumped
    // in between, then draws one frame and returns its bytes.
    std::vector<std::uint8_t> Render(const std::function<void(Engine::Scene&)>& build) {
        rig_->Host().Scenes().Register("sprites", build);
        rig_->Host().Scenes().LoadScene("sprites");
        rig_->Host().Step(1.0f / 60.0f);
        rig_->Window().PumpEvents();
        rig_->Host().Step(1.0f / 60.0f);
        rig_->Renderer().Render();
        // The read must come before SwapBuffers, since the contents of a back buffer are undefined
        // after a swap.
        auto pixels = rig_->Renderer().ReadPixels(Width, Height);
        rig_->Window().SwapBuffers();
        return pixels;
    }

    // The colour where a world point lands (the pixels' first row is the top one).
    static glm::vec3 At(const std::vector<std::uint8_t>& pixels, const glm::vec3& world) {
        // Projects through the current main camera, so the scene that made the pixels must still
        // be loaded when this is called.
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        const int x = std::clamp(static_cast<int>(s.x), 0, Width - 1);
        // Screen y grows upwards while rows run down from the top, so y 0 becomes row 359. The
        // clamps make a point outside the frame read an edge pixel instead of indexing out of
        // range.
        const int y = std::clamp(Height - 1 - static_cast<int>(s.y), 0, Height - 1);
        // Four bytes per pixel, row after row: column 10 of row 2 starts at (2 * 640 + 10) * 4 =
        // 5160.
        const std::size_t i = (static_cast<std::size_t>(y) * Width + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(pixels[i], pixels[i + 1], pixels[i + 2]) / 255.0f;
    }

    // The disc is white, so the tint alone sets the colour seen. The component is returned so that
    // a caller can change it further, as the disabled sprite does.
    static Engine::SpriteRenderer& AddSprite(Engine::Scene& scene, const std::string& name, const glm::vec3& position,
                                             const glm::vec4& color, int order = 0) {
        auto& object = scene.CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        auto& sprite = object.AddComponent<Engine::SpriteRenderer>();
        sprite.SetSprite(Disc());
        sprite.SetColor(color);
        sprite.SetSortingOrder(order);
        return sprite;
    }

    static inline Engine::XvfbDisplay* display_ = nullptr;
    static inline std::string displayError_;
    std::unique_ptr<TestSupport::ScreenRig> rig_;
};

TEST_F(SpriteRender, SpritesBlendOverOpaqueGeometryAreHiddenBehindItAndWriteNoDepth) {
    const auto pixels = Render([](Engine::Scene& scene) {
        auto& cameraObject = scene.CreateGameObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<Engine::Camera>();
        camera.SetClearFlags(Engine::CameraClearFlags::SolidColor);
        // Black leaves every channel at zero, so any colour measured later comes from something
        // that was drawn.
        camera.SetBackgroundColor({0, 0, 0, 1});

        // A blue unlit wall over the right half, 10 m away.
        auto& wall = Engine::CreatePrimitive(scene, Engine::PrimitiveType::Cube, "Wall");
        // Centred at x 4 and 8 wide, the wall covers x 0 to 8: the sprites at x 2 overlap it,
        // those at x -3 and -1 stand clear. Depth 8 is in front of it and depth 12 behind.
        wall.GetTransform().SetPosition({4, 0, 10});
        wall.GetTransform().SetLocalScale({8, 10, 0.1f});
        auto material = Engine::Material::Create("Blue", Engine::MaterialShader::Unlit);
        material->SetColor("_Color", {0, 0, 1, 1});
        wall.GetComponent<Engine::MeshRenderer>()->SetSharedMaterial(material);

        AddSprite(scene, "Yellow", {-3, 2, 8}, {1, 0.86f, 0.12f, 1});
        AddSprite(scene, "OverTheWall", {2, 2, 8}, {1, 0, 0, 0.5f});
        AddSprite(scene, "BehindTheWall", {2, -2, 12}, {1, 0, 0, 1});
        AddSprite(scene, "Off", {-3, -2, 8}, {1, 1, 1, 1}).SetEnabled(false);
        // The near green one draws first; the far red one draws over it, since sprites
        // leave the depth buffer alone.
        AddSprite(scene, "NearFirst", {-1, -2, 7}, {0, 1, 0, 1}, 0);
        // The higher order draws this after the green one. Sorting by distance alone would draw
        // the farther red first and leave green on top.
        AddSprite(scene, "FarLater", {-1, -2, 9}, {1, 0, 0, 1}, 250);
    });

    const glm::vec3 yellow = At(pixels, {-3, 2, 8});
    EXPECT_GT(yellow.r, 0.95f);
    EXPECT_NEAR(yellow.g, 0.86f, 0.03f);
    EXPECT_LT(yellow.b, 0.2f);
    // The disc's transparent corner keeps the background.
    EXPECT_LT(At(pixels, {-3 + 0.49f, 2 + 0.49f, 8}).r, 0.05f);

    // Half of the red over half of the blue wall gives 0.5 in each channel; a wall drawn after the
    // sprite, or no blending, would miss one of the two.
    const glm::vec3 blended = At(pixels, {2, 2, 8});
    EXPECT_NEAR(blended.r, 0.5f, 0.05f);
    EXPECT_NEAR(blended.b, 0.5f, 0.05f);

    const glm::vec3 hidden = At(pixels, {2, -2, 12});
    EXPECT_LT(hidden.r, 0.05f);
    EXPECT_GT(hidden.b, 0.95f);

    EXPECT_LT(glm::length(At(pixels, {-3, -2, 8})), 0.05f);

    // Sampled at depth 8, halfway between the discs at 7 and 9, so that the point falls on both.
    // Had the green disc written depth, the red one would fail the depth test here.
    const glm::vec3 order = At(pixels, {-1, -2, 8});
    EXPECT_GT(order.r, 0.95f);
    EXPECT_LT(order.g, 0.05f);
}

} // namespace
