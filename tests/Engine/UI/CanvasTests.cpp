/*
 * Checks how a canvas scales to the screen, where its graphics land when a camera shows them, and
 * what reaches the overlay that draws it. The scaler runs on its own against a table of cases,
 * with no host or scene. The other tests build objects through the shared fixture, update the
 * canvases or run a frame, and only then read the cached vertices or the overlay's textures, which
 * are refreshed by that step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Overlay2D.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Text/TextLabel.h"
#include "UiFixture.h"

namespace {

using Engine::UI::CanvasScaler;
using Engine::UI::Image;
using Engine::UI::ScaleMode;
using Engine::UI::ScreenMatchMode;

// One row of the table: settings, screen size and DPI in, expected factor out. MatchWeight goes
// from 0 for width to 1 for height.
struct ScalerCase {
    const char* Name;
    ScaleMode Mode;
    ScreenMatchMode Match;
    float MatchWeight;
    glm::vec2 Screen;
    float Dpi;
    float Expected;
};

TEST(UiCanvasScaler, ScaleFactorsForEachMode) {
    // The reference is 1920 x 1080. A 1280 x 720 screen is 2/3 of it in both directions; 2400 x
    // 1080 gives 1.25 across and 1.0 down, so Expand takes the smaller and Shrink the larger. The
    // halfway case is the geometric mean, sqrt(1.25 x 1.0), about 1.118. For physical size, 192
    // DPI gives 2, and a DPI of 0 falls back to 1.
    const std::vector<ScalerCase> cases = {
        {"constant pixel size", ScaleMode::ConstantPixelSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1280, 720}, 96, 1.5f},
        {"match width", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1280, 720}, 96, 2.0f / 3.0f},
        {"match height on a wide screen", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 1,
         {2400, 1080}, 96, 1.0f},
        // Halfway on the log scale between 1.25 (width) and 1.0 (height).
        {"half and half", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::MatchWidthOrHeight, 0.5f, {2400, 1080}, 96,
         std::sqrt(1.25f)},
        {"expand", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Expand, 0, {2400, 1080}, 96, 1.0f},
        {"shrink", ScaleMode::ScaleWithScreenSize, ScreenMatchMode::Shrink, 0, {2400, 1080}, 96, 1.25f},
        {"physical size", ScaleMode::ConstantPhysicalSize, ScreenMatchMode::MatchWidthOrHeight, 0, {1280, 720}, 192, 2.0f},
        {"physical size without a DPI", ScaleMode::ConstantPhysicalSize, ScreenMatchMode::MatchWidthOrHeight, 0,
         {1280, 720}, 0, 1.0f},
    };
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        CanvasScaler scaler;
        scaler.SetUiScaleMode(c.Mode);
        // Set for each row, but only the constant pixel size result shows it; the other modes
        // ignore it.
        scaler.SetScaleFactor(1.5f);
        scaler.SetReferenceResolution({1920, 1080});
        scaler.SetScreenMatchMode(c.Match);
        scaler.SetMatchWidthOrHeight(c.MatchWeight);
        EXPECT_NEAR(scaler.ComputeScaleFactor(c.Screen, c.Dpi), c.Expected, 1e-4f);
    }
}

class UiCanvasTest : public UiTesting::UiFixture {};

TEST_F(UiCanvasTest, CameraCanvasIsDrawnWhereItsCameraSeesIt) {
    auto& cameraObject = scene->CreateGameObject("UICamera");
    // Moved and turned so that world and screen coordinates differ; the vertices must still come
    // out in screen pixels.
    cameraObject.GetTransform().SetPosition({3, 2, -7});
    cameraObject.GetTransform().SetEulerAngles({10, 30, 0});
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    auto& canvas = Canvas(Engine::UI::RenderMode::ScreenSpaceCamera);
    canvas.GetComponent<Engine::UI::Canvas>()->SetWorldCamera(&camera);
    canvas.GetComponent<Engine::UI::Canvas>()->SetPlaneDistance(20);
    auto& image = Ui(canvas, "Backdrop", {0, 0}, {1, 1}, {0, 0}, {0, 0}).AddComponent<Image>();
    auto& corner = Ui(canvas, "Corner", {0, 0}, {0, 0}, {50, 50}, {100, 100}).AddComponent<Image>();
    UpdateCanvases();
    // Starting far outside the screen lets the first vertex replace these values. With no vertices
    // they would stay, and the checks below would fail.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& v : image.Cache().Vertices) {
        minX = std::min(minX, v.Position.x);
        maxX = std::max(maxX, v.Position.x);
        minY = std::min(minY, v.Position.y);
        maxY = std::max(maxY, v.Position.y);
    }
    EXPECT_NEAR(minX, 0, 0.05f);
    EXPECT_NEAR(maxX, 1920, 0.05f);
    EXPECT_NEAR(minY, 0, 0.05f);
    EXPECT_NEAR(maxY, 1080, 0.05f);
    // The box is centred 50 pixels from the bottom-left corner and is 100 wide and high, so its
    // far corner lies at 50 + 100 / 2 = 100 both ways.
    EXPECT_NEAR(corner.Cache().Vertices[2].Position.x, 100, 0.05f);
    EXPECT_NEAR(corner.Cache().Vertices[2].Position.y, 100, 0.05f);
}

TEST_F(UiCanvasTest, DrawListReachesTheOverlayWithTexturesUploadedAgainWhenTheyChange) {
    auto& overlay = Engine::Overlay2D::Install(host);
    auto& canvas = Canvas();
    auto texture = Engine::UI::Texture::Create(8, 8, "Icon");
    auto& icon = Ui(canvas, "Icon").AddComponent<Image>();
    icon.SetSprite(Engine::UI::Sprite::Create("icon", texture));
    auto& label = Ui(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 200}, {800, 100}).AddComponent<Engine::UI::TextLabel>();
    label.SetText("Урожай");
    Frame();
    ASSERT_FALSE(overlay.Items().empty());
    // The icon's texture and the glyph atlas.
    EXPECT_EQ(overlay.Textures().size(), 2u);
    // Versions are listed in the overlay's iteration order, and the comparisons by index below
    // rely on that order staying the same between frames.
    const auto versions = [&] {
        std::vector<std::uint64_t> v;
        for (const auto& [id, data] : overlay.Textures()) v.push_back(data.Version);
        return v;
    };
    const auto before = versions();
    Frame();
    EXPECT_EQ(versions(), before) << "nothing changed, nothing uploaded";
    // Characters not shown before need new glyphs, which changes the atlas; the pixel write below
    // changes the icon's texture. Both versions must therefore move.
    label.SetText("Новые буквы: ЩЪЫЭЮЯ 新的字");
    texture->SetPixel(0, 0, {255, 0, 0, 255});
    Frame();
    const auto after = versions();
    ASSERT_EQ(after.size(), 2u);
    EXPECT_NE(after[0], before[0]);
    EXPECT_NE(after[1], before[1]);
    // Once the icon and its texture are gone, the overlay's copy goes too.
    icon.SetSprite(nullptr);
    // The icon has let go of its sprite; this drops the test's own reference to the texture.
    texture.reset();
    Frame();
    Frame();
    // Only the glyph atlas is left, since the label is still shown.
    EXPECT_EQ(overlay.Textures().size(), 1u);
}

} // namespace
