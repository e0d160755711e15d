// The window fit, the clipped progress fill and the inner border.
#include <gtest/gtest.h>

#include <algorithm>

#include "Engine/Render/Screen.h"
#include "Engine/UI/Graphics/RawImage.h"
#include "Engine/UI/UiFixture.h"
#include "Runtime/UI/Common/GardenProgressFill.h"
#include "Runtime/UI/Common/GardenWindowFit.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"

namespace {

using Engine::GameObject;
using Engine::UI::Color;
using namespace Runtime::UI::Common;

class GardenWindowFitTest : public UiTesting::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // Screen and safe area are both set because each test counts on starting from the full
        // 2400 by 1080, whatever an earlier one left behind.
        Engine::Screen::SetSize(2400, 1080);
        Engine::Screen::SetSafeArea({0, 0, 2400, 1080});
        UpdateCanvases();
    }
    // A parent filling the screen with the given pivot, and a window in it.
    GardenWindowFit& Window(glm::vec2 parentPivot = {0.5f, 0.5f}, glm::vec2 parentSize = {0, 0}) {
        GameObject& canvas = Canvas();
        GameObject& parent = Ui(canvas, "Area", {0, 0}, {1, 1}, {0, 0}, parentSize, parentPivot);
        // A size other than zero turns the stretched area into a box of that size in the middle of
        // the screen. The anchors have to come together first, since with stretched anchors the
        // size is relative to the canvas.
        if (parentSize != glm::vec2(0, 0)) {
            Rect(parent).SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
            Rect(parent).SetSizeDelta(parentSize);
            Rect(parent).SetAnchoredPosition({0, 0});
        }
        // The window starts with uneven anchors, an offset, a tiny size and a corner pivot, so a
        // fit that leaves one of them alone shows up as a wrong centre or size.
        GameObject& window = Ui(parent, "Window", {0.2f, 0.3f}, {0.4f, 0.5f}, {50, 50}, {10, 10}, {0, 1});
        window_ = &window;
        // The layout is brought up to date before the component is added, so the fit meets a
        // parent that already has its size.
        UpdateCanvases();
        return window.AddComponent<GardenWindowFit>();
    }
    glm::vec2 ScreenCentre() const {
        // Corners 0 and 2 are diagonal, so their average is the middle whatever the pivot or
        // scale. Window must have been called first, as window_ is null until then.
        const auto corners = Rect(*window_).GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    GameObject* window_ = nullptr;
};

TEST_F(GardenWindowFitTest, ScalesByTheSmallerRatioAndSitsInTheSafeAreasCentre) {
    // The scales agree with a design size of 1600 by 900. The full screen gives 2400/1600 = 1.5
    // and 1080/900 = 1.2, so 1.2 wins; a safe width of 1200 gives 0.75. The 40 by 20 parent would
    // give about 0.022, but the scale stops at 0.1. In the third row the centre is 96 + 2208/2 =
    // 1200.
    const struct {
        Engine::Rect Safe;
        glm::vec2 ParentSize; // 0: the whole screen
        float Scale;
        glm::vec2 Centre;
    } table[] = {{{0, 0, 2400, 1080}, {0, 0}, 1.2f, {1200, 540}},
                 {{0, 0, 1200, 1080}, {0, 0}, 0.75f, {600, 540}},
                 {{96, 0, 2208, 1080}, {0, 0}, 1.2f, {1200, 540}},
                 {{0, 0, 2400, 1080}, {40, 20}, 0.1f, {1200, 540}}};
    for (const auto& row : table) {
        Engine::Screen::SetSafeArea(row.Safe);
        // Fit is not called here: adding the component is enough to place the window.
        GardenWindowFit& fit = Window({0.5f, 0.5f}, row.ParentSize);
        const auto& rect = Rect(*window_);
        EXPECT_NEAR(rect.LocalScale().x, row.Scale, 1e-5f);
        EXPECT_EQ(rect.SizeDelta(), fit.DesignSize);
        EXPECT_EQ(rect.Pivot(), glm::vec2(0.5f, 0.5f));
        EXPECT_NEAR(ScreenCentre().x, row.Centre.x, 0.01f);
        EXPECT_NEAR(ScreenCentre().y, row.Centre.y, 0.01f);
        // Destroying the area takes its window along, and the frame lets that happen before the
        // next row builds a new pair. window_ is stale until then.
        Engine::Destroy(*window_->Parent());
        Frame();
    }
}

TEST_F(GardenWindowFitTest, AParentPivotedAtItsCornerStillCentresTheWindow) {
    Window({0, 0});
    EXPECT_NEAR(ScreenCentre().x, 1200, 0.01f);
    EXPECT_NEAR(ScreenCentre().y, 540, 0.01f);
}

TEST_F(GardenWindowFitTest, RefitsOnlyWhenTheScreenParentOrLayoutChanged) {
    GardenWindowFit& fit = Window();
    auto& rect = Rect(*window_);
    // A scale of 3 is a marker that no fit on this screen would produce, so it shows whether the
    // unforced call wrote anything.
    rect.SetLocalScale({3, 3, 3});
    fit.Fit(false);
    EXPECT_EQ(rect.LocalScale().x, 3) << "nothing changed: the unforced fit leaves it";
    Engine::Screen::SetSafeArea({0, 0, 1200, 1080});
    fit.Fit(false);
    EXPECT_NEAR(rect.LocalScale().x, 0.75f, 1e-5f);
}

TEST_F(GardenWindowFitTest, TheBackgroundCoversTheParentCroppedToItsAspect) {
    GardenWindowFit& fit = Window({0.5f, 0.5f}, {800, 400});
    auto& background = Ui(*window_, "Backdrop").AddComponent<Engine::UI::RawImage>();
    background.SetTexture(Engine::UI::Texture::Create(64, 64));
    fit.FullscreenBackground = &background;
    fit.Fit(true);
    // The parent is 800 by 400 and the texture square, so the full width is used with half of the
    // height. The half is taken from the middle: (1 - 0.5) / 2 = 0.25.
    const Engine::Rect uv = background.UvRect();
    EXPECT_FLOAT_EQ(uv.Width, 1.0f);
    EXPECT_FLOAT_EQ(uv.Height, 0.5f);
    EXPECT_FLOAT_EQ(uv.Y, 0.25f);
    const float scale = Rect(*window_).LocalScale().x;
    // The background is a child of the scaled window, so its own size must undo that scale. Here
    // the scale is 400/900, about 0.444, and a width of 1800 comes out as 800.
    EXPECT_NEAR(Rect(background.GetGameObject()).SizeDelta().x * scale, 800, 0.01f);
    const auto corners = Rect(background.GetGameObject()).GetWorldCorners();
    EXPECT_NEAR((corners[0].x + corners[2].x) * 0.5f, 1200, 0.01f);
}

class GardenProgressFillTest : public UiTesting::UiFixture {};

TEST_F(GardenProgressFillTest, RevealsTheFillThroughTheClipFromTheLeadingEdge) {
    // The track is 200 by 20. An inset of 4 leaves 192, so half is a clip of 96, and -8 takes the
    // inset off both top and bottom. An inset of 30 is cut to 10, half the height, leaving 180.
    // With a rounded edge the fill follows the clip's width but does not go below 24 in the third
    // row; without it the fill keeps the full inner width. A value of 2 counts as 1.
    const struct {
        float Inset;
        bool Rounded;
        float Value;
        glm::vec2 Clip;
        float Fill;
    } table[] = {{4, false, 0.5f, {96, -8}, 192},
                 {4, true, 0.5f, {96, -8}, 96},
                 {4, true, 0.05f, {9.6f, -8}, 24},
                 {30, false, 0.5f, {90, -20}, 180},
                 {4, false, 2.0f, {192, -8}, 192}};
    GameObject& canvas = Canvas();
    for (const auto& row : table) {
        GameObject& track = Ui(canvas, "Track", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 20});
        GameObject& clip = Ui(track, "Clip", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
        GameObject& fillObject = Ui(clip, "Fill", {0, 0}, {0, 1}, {0, 0}, {0, 0}, {0, 0.5f});
        // The object is inactive while its fields are set, so the component wakes with its track
        // and clip already assigned.
        fillObject.SetActive(false);
        auto& fill = fillObject.AddComponent<GardenProgressFill>();
        fill.Track = &Rect(track);
        fill.Clip = &Rect(clip);
        fill.Inset = row.Inset;
        fill.RoundedLeadingEdge = row.Rounded;
        fillObject.SetActive(true);
        fill.SetValue(row.Value);
        EXPECT_NEAR(Rect(clip).SizeDelta().x, row.Clip.x, 1e-4f) << row.Value;
        EXPECT_NEAR(Rect(clip).SizeDelta().y, row.Clip.y, 1e-4f);
        EXPECT_NEAR(Rect(fillObject).SizeDelta().x, row.Fill, 1e-4f);
        EXPECT_LE(fill.Value(), 1.0f);
        Engine::Destroy(track);
        Frame();
    }
}

class UiInnerBorderGraphicTest : public UiTesting::UiFixture {};

TEST_F(UiInnerBorderGraphicTest, DrawsFourQuadsInsideItsRectangleWithTheThicknessCapped) {
    GameObject& canvas = Canvas();
    auto& border = Ui(canvas, "Border", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {4, 40}).AddComponent<UiInnerBorderGraphic>();
    EXPECT_FALSE(border.RaycastTarget());
    // The rectangle is 4 wide, so the requested thickness of 3 is capped at 2. The side quads lose
    // that much at top and bottom: 40 - 2 - 2 = 36.
    border.SetStyle({1, 0, 0, 1}, 3);
    border.Rebuild();
    const auto& vertices = border.Mesh().Vertices;
    ASSERT_EQ(vertices.size(), 16u);
    ASSERT_EQ(border.Mesh().Indices.size(), 24u);
    // These helpers rely on the vertex order within a quad: 0 to 1 runs up the left edge, and 3
    // lies on the right at the same end as 0.
    const auto height = [&](int quad) { return vertices[quad * 4 + 1].Position.y - vertices[quad * 4].Position.y; };
    const auto width = [&](int quad) { return vertices[quad * 4 + 3].Position.x - vertices[quad * 4].Position.x; };
    EXPECT_FLOAT_EQ(height(0), 2) << "top, thickness capped at half the width";
    EXPECT_FLOAT_EQ(height(2), 36) << "left";
    EXPECT_FLOAT_EQ(height(3), 36) << "right";
    EXPECT_FLOAT_EQ(width(2), 2);
    EXPECT_EQ(vertices[0].Tint, Engine::UI::Color32(255, 0, 0, 255));
    EXPECT_EQ(border.Mesh().Indices[6], 4u) << "second quad's triangles start at its first vertex";
}

TEST_F(UiInnerBorderGraphicTest, ANegativeThicknessOrAClearColourDisablesIt) {
    GameObject& canvas = Canvas();
    auto& border = Ui(canvas, "Border").AddComponent<UiInnerBorderGraphic>();
    border.SetStyle({1, 1, 1, 1}, -2);
    EXPECT_EQ(border.Thickness(), 0);
    EXPECT_FALSE(border.Enabled());
    border.SetStyle({1, 1, 1, 0}, 5);
    EXPECT_FALSE(border.Enabled());
    // A visible style turns the component on again, so being disabled by an earlier style is not
    // final.
    border.SetStyle({1, 1, 1, 1}, 5);
    EXPECT_TRUE(border.Enabled());
}

} // namespace
