/*
 * Checks where rectangles land, as local rects and as world corners, and how they react to
 * resizing, edge insets, reparenting and screen points. The tests place objects under a canvas
 * from the fixture and read their geometry back. The canvas has to be updated before that, by
 * UpdateCanvases alone or by a whole Frame, because its size and scale come from the screen. The
 * screen size is shared state: tests that do not set it count on 1920 x 1080.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Engine/Render/Camera.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasScaler.h"
#include "UiFixture.h"

namespace {

using Engine::UI::Axis;
using Engine::UI::Edge;
using Engine::UI::RectTransform;
using Engine::UI::RenderMode;

constexpr float Near = 1e-3f;

// The axes are compared separately, each within the tolerance. Callers widen it to 0.05 where
// scaling or a camera projection costs precision.
void ExpectVec2(glm::vec2 actual, glm::vec2 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

class UiRectTransformTest : public UiTesting::UiFixture {
protected:
    // A 1280 x 720 screen under a 1920 x 1080 reference: everything at two thirds.
    Engine::GameObject& ScaledCanvas() {
        // Width and height give the same ratio, 1280 / 1920 = 720 / 1080, so it makes no
        // difference which axis the scaler matches.
        Engine::Screen::SetSize(1280, 720);
        auto& canvas = Canvas();
        auto& scaler = canvas.AddComponent<Engine::UI::CanvasScaler>();
        scaler.SetUiScaleMode(Engine::UI::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1920, 1080});
        // The scale factor is worked out during this update, so callers get a canvas that is ready
        // to measure.
        UpdateCanvases();
        return canvas;
    }
};

struct PlacementCase {
    const char* Name;
    glm::vec2 AnchorMin, AnchorMax, Pivot, Position, SizeDelta;
    // Its origin is the bottom-left corner as seen from the pivot: a 300 x 90 rectangle with a
    // central pivot starts at (-150, -45).
    Engine::Rect ExpectedRect;         // local, canvas units
    glm::vec2 ExpectedScreenMin;       // bottom-left corner in screen pixels
    glm::vec2 ExpectedScreenMax;
};

TEST_F(UiRectTransformTest, AnchorsAndPivotPlaceFixedAndStretchedRectanglesUnderAScaledCanvas) {
    auto& canvas = ScaledCanvas();
    ASSERT_NEAR(canvas.GetComponent<Engine::UI::Canvas>()->ScaleFactor(), 2.0f / 3.0f, Near);
    constexpr float s = 2.0f / 3.0f;
    // The canvas is 1920 x 1080 units. In the first case the pivot is at (960 + 150, 540 + 60), so
    // the bottom-left corner is (960, 555) units, or (640, 370) pixels. When stretched, the size
    // delta is added to the space between the anchors: 1920 - 60 = 1860 wide, with the pivot at
    // (950, 530) and the corner at (20, 30). The last case gives 1280.064 because 0.6667 is not
    // exactly two thirds.
    const std::vector<PlacementCase> cases = {
        {"fixed centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {150, 60}, {300, 90},
         {-150, -45, 300, 90}, {640 + 0 * s, 360 + 15 * s}, {640 + 300 * s, 360 + 105 * s}},
        {"fixed top-left", {0, 1}, {0, 1}, {0, 1}, {30, -60}, {240, 120},
         {0, -120, 240, 120}, {30 * s, 720 - 180 * s}, {270 * s, 720 - 60 * s}},
        {"fixed bottom-right", {1, 0}, {1, 0}, {1, 0}, {-15, 45}, {90, 30},
         {-90, 0, 90, 30}, {1280 - 105 * s, 45 * s}, {1280 - 15 * s, 75 * s}},
        {"stretched both ways", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-10, -10}, {-60, -80},
         {-930, -500, 1860, 1000}, {20 * s, 30 * s}, {1880 * s, 1030 * s}},
        {"stretched across, fixed height", {0, 0.5f}, {1, 0.5f}, {0.5f, 0}, {0, 100}, {-200, 50},
         {-860, 0, 1720, 50}, {100 * s, 640 * s}, {1820 * s, 690 * s}},
        {"stretched over the right third", {0.6667f, 0}, {1, 1}, {1, 1}, {0, 0}, {0, 0},
         {-639.936f, -1080, 639.936f, 1080}, {1280.064f * s, 0}, {1920 * s, 1080 * s}},
    };
    for (const PlacementCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto& go = Ui(canvas, c.Name, c.AnchorMin, c.AnchorMax, c.Position, c.SizeDelta, c.Pivot);
        const RectTransform& rect = Rect(go);
        const Engine::Rect r = rect.GetRect();
        EXPECT_NEAR(r.X, c.ExpectedRect.X, 0.05f);
        EXPECT_NEAR(r.Y, c.ExpectedRect.Y, 0.05f);
        EXPECT_NEAR(r.Width, c.ExpectedRect.Width, 0.05f);
        EXPECT_NEAR(r.Height, c.ExpectedRect.Height, 0.05f);
        const auto corners = rect.GetWorldCorners();
        // Corner 0 is the bottom-left and corner 2 the top-right.
        ExpectVec2(glm::vec2(corners[0]), c.ExpectedScreenMin, 0.05f);
        ExpectVec2(glm::vec2(corners[2]), c.ExpectedScreenMax, 0.05f);
        ExpectVec2(rect.AnchoredPosition(), c.Position);
    }
}

TEST_F(UiRectTransformTest, StretchedChildFollowsAScreenResizeAndFixedChildKeepsItsSize) {
    auto& canvas = ScaledCanvas();
    auto& stretched = Ui(canvas, "Stretched", {0, 0}, {1, 1}, {0, 0}, {-100, -100});
    auto& fixed = Ui(canvas, "Fixed", {0, 0}, {0, 0}, {50, 50}, {100, 100}, {0, 0});
    int stretchedEvents = 0, fixedEvents = 0;
    // The handlers are attached after both objects are placed, so only changes from the resize are
    // counted.
    const auto dimensionsChangedSubscription = Rect(stretched).DimensionsChanged.Add([&] { ++stretchedEvents; });
    const auto dimensionsChangedSubscription2 = Rect(fixed).DimensionsChanged.Add([&] { ++fixedEvents; });

    // A taller screen of the same width: the scale (matched on width) stays 2/3 and the
    // canvas grows to 1920 x 1536 units.
    Engine::Screen::SetSize(1280, 1024);
    Frame();

    // The new height is 1024 / (2/3) = 1536 units, and the delta of -100 leaves 1820 x 1436.
    EXPECT_NEAR(Rect(stretched).GetRect().Width, 1820.0f, Near);
    EXPECT_NEAR(Rect(stretched).GetRect().Height, 1436.0f, Near);
    EXPECT_EQ(stretchedEvents, 1);
    // The fixed child's size does not depend on its parent, so no event is raised for it.
    EXPECT_EQ(fixedEvents, 0);
    ExpectVec2(glm::vec2(Rect(fixed).GetWorldCorners()[0]), glm::vec2(50, 50) * (2.0f / 3.0f));
}

TEST_F(UiRectTransformTest, OffsetsSizeAndEdgeInsetsAgreeWithAnchoredPositionAndSizeDelta) {
    auto& canvas = Canvas();
    UpdateCanvases();
    // The anchors span half the canvas, 960 x 540, which is the size at a zero delta.
    auto& go = Ui(canvas, "Panel", {0.25f, 0.25f}, {0.75f, 0.75f}, {0, 0}, {0, 0}, {0.5f, 0.5f});
    RectTransform& rect = Rect(go);
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    ExpectVec2(rect.OffsetMin(), {10, 20});
    ExpectVec2(rect.OffsetMax(), {-30, -40});
    // The size delta is the upper offset minus the lower one: -30 - 10 = -40 and -40 - 20 = -60.
    ExpectVec2(rect.SizeDelta(), {-40, -60});
    EXPECT_NEAR(rect.GetRect().Width, 960 - 40, Near);

    rect.SetSizeWithCurrentAnchors(Axis::Horizontal, 500);
    EXPECT_NEAR(rect.GetRect().Width, 500, Near);
    // The anchors stay 960 apart, so a width of 500 is stored as a delta of -460.
    EXPECT_NEAR(rect.SizeDelta().x, 500 - 960, Near);

    rect.SetInsetAndSizeFromParentEdge(Edge::Top, 12, 40);
    EXPECT_NEAR(rect.GetRect().Height, 40, Near);
    // The top edge sits 12 below the canvas top (540 above the centre).
    EXPECT_NEAR(rect.GetWorldCorners()[1].y, 1080 - 12, Near);
}

TEST_F(UiRectTransformTest, ReparentingKeepsTheAnchoredPlacement) {
    auto& canvas = Canvas();
    UpdateCanvases();
    auto& left = Ui(canvas, "Left", {0, 0}, {0, 0}, {200, 200}, {400, 400}, {0, 0});
    auto& right = Ui(canvas, "Right", {1, 1}, {1, 1}, {-200, -200}, {400, 400}, {1, 1});
    auto& item = Ui(left, "Item", {0, 1}, {0, 1}, {10, -10}, {50, 50}, {0, 1});
    // On screen the item jumps from (210, 590) to (1330, 870): its anchored values are kept and
    // read against the new parent.
    Rect(item).SetParent(&Rect(right));
    ExpectVec2(Rect(item).AnchoredPosition(), {10, -10});
    // Top-left corner of Right is at (1320, 880) on screen.
    ExpectVec2(glm::vec2(Rect(item).GetWorldCorners()[1]), {1330, 870});
}

TEST_F(UiRectTransformTest, ScreenPointsMapIntoOverlayCameraAndWorldRectangles) {
    // Overlay: screen pixels are canvas units at scale 1.
    auto& overlay = Canvas();
    UpdateCanvases();
    auto& target = Ui(overlay, "Target", {0, 0}, {0, 0}, {300, 200}, {100, 50}, {0, 0});
    glm::vec2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(target), {350, 210}, nullptr, local));
    // The local point is measured from the pivot, here the bottom-left corner: (350 - 300, 210 -
    // 200).
    ExpectVec2(local, {50, 10});
    EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(Rect(target), {350, 210}, nullptr));
    EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(Rect(target), {250, 210}, nullptr));

    // Camera canvas: the canvas fills the camera's view, so screen corners map to its corners.
    auto& cameraObject = scene->CreateGameObject("UICamera");
    auto& camera = cameraObject.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(60);
    auto& screenCamera = Canvas(RenderMode::ScreenSpaceCamera, "CameraCanvas");
    // The camera and plane distance are set before the update that fits the canvas to the view.
    screenCamera.GetComponent<Engine::UI::Canvas>()->SetWorldCamera(&camera);
    screenCamera.GetComponent<Engine::UI::Canvas>()->SetPlaneDistance(10);
    UpdateCanvases();
    auto& full = Ui(screenCamera, "Full", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(full), {1920, 1080}, &camera, local));
    // Full has its pivot in the middle, so the screen's top-right corner is half the size away
    // from it.
    ExpectVec2(local, {960, 540}, 0.05f);
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(full), {960, 540}, &camera, local));
    ExpectVec2(local, {0, 0}, 0.05f);

    // World canvas turned edge-on to the camera: no point on it can be hit.
    auto& world = Canvas(RenderMode::WorldSpace, "WorldCanvas");
    world.GetTransform().SetPosition({0, 0, 5});
    // The ray through the screen centre then runs within the canvas plane and has no single
    // crossing point.
    world.GetTransform().SetEulerAngles({0, 90, 0});
    auto& sign = Ui(world, "Sign", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {2, 2});
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(sign), {960, 540}, &camera, local));
    // Facing it, the screen centre hits its centre; behind the camera, nothing is hit.
    world.GetTransform().SetEulerAngles({0, 0, 0});
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(sign), {960, 540}, &camera, local));
    ExpectVec2(local, {0, 0});
    world.GetTransform().SetPosition({0, 0, -5});
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(Rect(sign), {960, 540}, &camera, local));
}

TEST_F(UiRectTransformTest, CanvasFollowsTheScreenAndSafeAreaEveryFrame) {
    auto& canvas = Canvas();
    Frame();
    // A frame has already run at the old size, so the canvas must notice the change and not just
    // read the size when created.
    Engine::Screen::SetSize(800, 600);
    Engine::Screen::SetSafeArea({40, 0, 720, 560});
    Frame();
    const auto& runtime = Engine::UI::UiRuntime::Current();
    EXPECT_EQ(runtime.Screen().Width, 800);
    EXPECT_EQ(runtime.Screen().SafeArea, (Engine::Rect{40, 0, 720, 560}));
    EXPECT_NEAR(Rect(canvas).GetRect().Width, 800, Near);
    // The canvas's position is its centre, half of 800.
    EXPECT_NEAR(canvas.GetTransform().Position().x, 400, Near);
}

} // namespace
