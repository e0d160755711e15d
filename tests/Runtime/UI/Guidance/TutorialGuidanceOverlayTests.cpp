/*
 * Checks the guidance markers at three levels: the pure screen arithmetic, the overlay that
 * applies it, and the mesh of the direction badge. The arithmetic tests are tables of inputs and
 * results in viewport or canvas units, with no scene behind them. The overlay tests build a
 * headless scene, show markers for some targets, step a frame and then read the circle and badge,
 * because placement is done during the step. Screen size is static state, set before the canvas is
 * made and reset afterwards. The mesh test rebuilds the graphic by hand and reads its vertices by
 * index.
 */
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Render/SpriteRenderer.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Sprite.h"
#include "Engine/UI/Texture.h"
#include "Engine/UI/UiFactory.h"
#include "Runtime/UI/Guidance/TutorialDirectionIndicatorGraphic.h"
#include "Runtime/UI/Guidance/TutorialGuidanceOverlay.h"
#include "Runtime/UI/Guidance/TutorialGuidanceScreenMath.h"

namespace {

using Runtime::UI::Guidance::TutorialDirectionIndicatorGraphic;
using Runtime::UI::Guidance::TutorialGuidanceOverlay;
using Runtime::UI::Guidance::TutorialGuidanceScreenMath;
using Runtime::UI::Guidance::TutorialGuidanceTarget;

// Compares the components separately, so a failure message names the axis that is off.
void ExpectNear(const glm::vec2& actual, const glm::vec2& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A point is in view when its depth is above zero and both coordinates lie between the margin and
// one minus the margin, ends included. With 0.045 the upper limit is 0.955, so 0.96 fails and
// 0.955 passes. The oversized margin of 0.8 is cut to something between 0.48 and 0.5, which is why
// the exact centre still passes.
TEST(TutorialGuidanceScreenMath, ATargetCountsAsInViewOnlyInFrontAndOutsideTheMargin) {
    struct Case {
        glm::vec3 Viewport;
        float Padding;
        bool Visible;
    };
    const Case cases[] = {
        {{0.5f, 0.5f, 4.0f}, 0.045f, true},
        {{0.045f, 0.5f, 4.0f}, 0.045f, true},   // on the margin itself
        {{0.044f, 0.5f, 4.0f}, 0.045f, false},  // just inside the viewport, within the margin
        {{0.5f, 0.96f, 4.0f}, 0.045f, false},
        {{0.955f, 0.955f, 4.0f}, 0.045f, true},
        {{0.5f, 0.5f, -4.0f}, 0.045f, false},   // behind the camera
        {{0.5f, 0.5f, 0.0f}, 0.045f, false},
        {{1.2f, 0.5f, 4.0f}, 0.0f, false},
        {{0.0f, 1.0f, 4.0f}, -1.0f, true},      // a negative margin counts as none
        {{0.5f, 0.5f, 4.0f}, 0.8f, true},       // a margin is kept below half the viewport
        {{0.48f, 0.5f, 4.0f}, 0.8f, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TutorialGuidanceScreenMath::IsVisible(c.Viewport, c.Padding), c.Visible)
            << c.Viewport.x << ", " << c.Viewport.y << ", " << c.Viewport.z << " with " << c.Padding;
    }
}

// The reachable border is half the rectangle less the padding: 960 - 52 = 908 across and 540 - 52
// = 488 up. The direction is stretched until it meets the first of the two limits, so {1, 1} stops
// at 488 on both axes. For the 80 by 60 rectangle the padding exceeds both halves, and the result
// collapses to the centre instead of changing sign.
TEST(TutorialGuidanceScreenMath, TheBadgeSitsOnThePaddedBorderInItsDirection) {
    struct Case {
        glm::vec2 Direction;
        glm::vec2 Rect;
        float Padding;
        glm::vec2 Expected;
    };
    // Component of a unit diagonal. Its case ends on the same border distance as the unnormalised
    // {1, 1}, so the length of the direction does not matter.
    const float d = std::sqrt(0.5f);
    const Case cases[] = {
        {{1, 0}, {1920, 1080}, 52, {908, 0}},
        {{0, 1}, {1920, 1080}, 52, {0, 488}},
        {{-3, 0}, {1920, 1080}, 52, {-908, 0}},
        {{0, 0}, {1920, 1080}, 52, {0, -488}},           // no direction: the bottom edge
        {{1, 1}, {1920, 1080}, 52, {488, 488}},          // the nearer edge decides
        {{d, -d}, {1920, 1080}, 52, {488, -488}},
        {{1, 0}, {80, 60}, 52, {0, 0}},                  // padding past the middle
    };
    for (const Case& c : cases) {
        ExpectNear(TutorialGuidanceScreenMath::ClampDirectionToRect(c.Direction, c.Rect, c.Padding), c.Expected);
    }
}

// In front of the camera the direction is taken from the viewport's centre to the point. Behind it
// the projection is mirrored, so camera-space x and y are used: the case with viewport x 0.2 would
// suggest left, yet local x 4 gives right. A direction of zero length falls back to straight down
// in both branches.
TEST(TutorialGuidanceScreenMath, TheScreenDirectionComesFromTheViewportInFrontAndTheCameraSpaceBehind) {
    struct Case {
        glm::vec3 Viewport;
        glm::vec3 Local;
        float Aspect;
        glm::vec2 Expected;
    };
    const Case cases[] = {
        {{1.5f, 0.5f, 3.0f}, {}, 1.78f, {1, 0}},
        {{0.5f, -2.0f, 3.0f}, {}, 1.78f, {0, -1}},
        {{0.5f, 0.5f, 3.0f}, {}, 1.78f, {0, -1}},             // at the centre: no direction
        {{0.5f, 0.5f, -5.0f}, {0, 0, -5}, 1.78f, {0, -1}},    // straight behind
        {{0.2f, 0.5f, -5.0f}, {4, 0, -5}, 2.0f, {1, 0}},      // behind and to the right
        {{0.5f, 0.5f, -5.0f}, {1, 1, -5}, 1.0f, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{0.5f, 0.5f, -5.0f}, {1, 0.5f, -5}, 0.0f, {1, 0.05f}}, // the aspect is kept at 0.1 or more
    };
    for (const Case& c : cases) {
        // Normalising here lets the table hold readable values. In the last case y is 0.5 times
        // the minimum aspect 0.1, giving {1, 0.05} before scaling.
        const glm::vec2 expected = glm::normalize(c.Expected);
        ExpectNear(TutorialGuidanceScreenMath::ScreenDirection(c.Viewport, c.Local, c.Aspect), expected);
    }
}

// At 1920 x 1080, relative to the centre: the quest panel's corner at the top left, the wave
// panel and the door bar under it at the top middle; badges of half size 30.
TEST(TutorialGuidanceScreenMath, ABadgeIsDrawnBackAlongItsLineUntilItCoversNoPanel) {
    // The arguments run min x, min y, max x, max y, with y pointing up, so the second number is
    // the lower edge that a badge drops below.
    const Engine::Rect quest = Engine::Rect::MinMax(-936, 376, -536, 516);
    const Engine::Rect wave = Engine::Rect::MinMax(-190, 436, 190, 520);
    const Engine::Rect door = Engine::Rect::MinMax(-190, 340, 190, 384);
    const Engine::Rect everything = Engine::Rect::MinMax(-960, -540, 960, 540);
    struct Case {
        glm::vec2 Position;
        std::vector<Engine::Rect> KeepOut;
        glm::vec2 Expected;
        const char* What;
    };
    // Panels are grown by the badge's half size, and the badge slides toward the centre until it
    // leaves the grown box. The wave panel's lower edge gives 436 - 30 = 406. For the quest panel,
    // y falls to 376 - 30 = 346, and as x is twice y on that line, x becomes -692. The grown quest
    // box ends at -536 + 30 = -506, so a badge there only touches it and stays put.
    const Case cases[] = {
        {{908, 0}, {}, {908, 0}, "nothing to keep off"},
        {{908, 0}, {quest, wave}, {908, 0}, "panels elsewhere"},
        {{-908, 454}, {quest}, {-692, 346}, "under the quest panel, on the same line"},
        {{-506, 488}, {quest}, {-506, 488}, "touching the panel's grown edge only"},
        {{0, 488}, {wave}, {0, 406}, "under the wave panel"},
        {{0, 488}, {wave, door}, {0, 310}, "under both"},
        {{0, 488}, {door, wave}, {0, 310}, "in either order"},
        {{0, 488}, {everything}, {0, 488}, "a panel over the centre is not escaped"},
        {{0, 488}, {Engine::Rect(0, 0, 0, 0), wave}, {0, 406}, "an empty rectangle counts for nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // One pass over the panels is not enough. With the door first, 488 lies above its grown
        // top of 384 + 30 = 414 and nothing moves; the wave panel then pushes the badge to 406,
        // inside the door's box, so the door must be looked at again to reach 340 - 30 = 310.
        const glm::vec2 placed = TutorialGuidanceScreenMath::KeepClearOf(c.Position, c.KeepOut, 30.0f);
        ExpectNear(placed, c.Expected, 0.05f);
        // Still on the line from the centre through the edge point, on the same side.
        EXPECT_NEAR(placed.x * c.Position.y - placed.y * c.Position.x, 0.0f, 1.0f);
        EXPECT_GE(glm::dot(placed, c.Position), 0.0f);
    }
}

// A headless scene at 1920 x 1080: a camera at the origin looking along +z and the
// overlay on an object that stretches over the HUD's canvas.
class TutorialGuidanceOverlayTest : public ::testing::Test {
protected:
    // The screen size is set before the canvas exists, so the layout works with 1920 by 1080 from
    // the start. The closing step runs one frame with the overlay in place before a test begins.
    void SetUp() override {
        Engine::Screen::SetSize(1920, 1080);
        host.Scenes().Register("Guidance", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Guidance");
        Engine::Scene& scene = *host.Scenes().ActiveScene();
        camera = &scene.CreateGameObject("PlayerCamera").AddComponent<Engine::Camera>();
        Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(scene, "HudCanvas");
        Engine::GameObject& holder = Engine::UI::UiFactory::CreateUiObject("TutorialGuidance", canvas);
        auto* rect = holder.GetComponent<Engine::UI::RectTransform>();
        // Anchors at opposite corners with zero offsets make the holder exactly as large as the
        // canvas, so badge positions can be read as canvas units from the centre.
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        overlay = &holder.AddComponent<TutorialGuidanceOverlay>();
        // At 64 pixels per unit the 128 by 64 texture is 2 by 1 world units. The unequal sides
        // show that SpriteSize takes the larger one.
        overlay->markerSprite = Engine::UI::Sprite::Create("Guidance/Ring", Engine::UI::Texture::Create(128, 64), {}, {}, 64.0f);
        overlay->Construct(camera);
        host.Step(1.0f / 60.0f);
    }
    // The size is static and would otherwise carry over into the tests that follow.
    void TearDown() override { Engine::Screen::Reset(); }

    // Adds a new object on every call, even under a repeated name, and returns its transform,
    // which the scene owns.
    Engine::Transform& Target(const std::string& name, const glm::vec3& position) {
        Engine::GameObject& object = host.Scenes().ActiveScene()->CreateGameObject(name);
        object.GetTransform().SetPosition(position);
        return object.GetTransform();
    }
    void Step() { host.Step(1.0f / 60.0f); }
    // Works out the pulse for the current unscaled time. Call it after Step and before the next
    // one, so it matches the time the overlay used.
    float Pulse() const { return overlay->PulseAt(Engine::Time::UnscaledTime()); }

    Engine::Host host;
    Engine::Camera* camera = nullptr;
    TutorialGuidanceOverlay* overlay = nullptr;
};

// The world root has no parent, so the circles are not affected by the canvas's transform. The
// screen root hangs under the overlay and takes its full size.
TEST_F(TutorialGuidanceOverlayTest, TheRootsAreMadeOnceTheWorldOneAtTheTopTheScreenOneOverTheWholeOverlay) {
    Engine::GameObject* world = overlay->WorldRoot();
    Engine::UI::RectTransform* screen = overlay->ScreenRoot();
    ASSERT_NE(world, nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(world->Name(), "TutorialGuidanceWorldMarkers");
    EXPECT_EQ(world->GetTransform().Parent(), nullptr);
    EXPECT_EQ(screen->GetGameObject().Name(), "TutorialGuidanceScreenIndicators");
    EXPECT_EQ(screen->GetTransform().Parent(), &overlay->GetTransform());
    ExpectNear(screen->GetRect().Size(), {1920, 1080});
}

TEST_F(TutorialGuidanceOverlayTest, MarkersAreNamedByTheirTargetsPlaceInTheListAndBuiltAsTheFieldsSay) {
    Engine::Transform& pot = Target("Pot", {0, 0, 6});
    Engine::Transform& door = Target("Door", {1, 0, 8});
    // Set before the markers are shown, because the renderers get their order as they are built.
    overlay->sortingOrder = 260;
    overlay->ShowWorldMarkers(std::vector<TutorialGuidanceTarget>{
        {&pot, {0, 0.5f, 0}, 0.9f}, {nullptr, {}, 1.0f}, {&door, {}, 1.4f}});

    const auto& markers = overlay->Markers();
    ASSERT_EQ(markers.size(), 2u);
    // Three entries go in and the null one is skipped, but numbering follows the place in the
    // list: the names are 00 and 02, while the vector holds the markers at 0 and 1.
    EXPECT_EQ(markers[0].Circle->Name(), "TutorialMarker_00");
    EXPECT_EQ(markers[1].Circle->Name(), "TutorialMarker_02");
    EXPECT_EQ(markers[1].Badge->GetGameObject().Name(), "TutorialMarker_02_Direction");
    EXPECT_EQ(markers[0].Circle->GetTransform().Parent(), &overlay->WorldRoot()->GetTransform());
    EXPECT_EQ(markers[0].Badge->GetTransform().Parent(), &overlay->ScreenRoot()->GetTransform());
    EXPECT_FLOAT_EQ(markers[0].SpriteSize, 2.0f);

    const Engine::SpriteRenderer& renderer = *markers[0].Renderer;
    EXPECT_EQ(renderer.GetSprite(), overlay->markerSprite);
    EXPECT_EQ(renderer.SortingOrder(), 260);
    EXPECT_EQ(renderer.Color(), glm::vec4(1.0f, 0.86f, 0.12f, 0.95f));
    const Engine::UI::RectTransform& badge = *markers[0].Badge;
    ExpectNear(badge.SizeDelta(), {58, 58});
    auto* graphic = badge.GetGameObject().GetComponent<TutorialDirectionIndicatorGraphic>();
    ASSERT_NE(graphic, nullptr);
    EXPECT_FALSE(graphic->RaycastTarget());
    EXPECT_EQ(graphic->arrowColor, overlay->directionArrowColor);
    // Badges start hidden.
    EXPECT_FALSE(badge.GetGameObject().ActiveSelf());

    // A ten-digit list still gets at least two digits, and a refresh starts from scratch.
    std::vector<Engine::Transform*> many(11, &pot);
    // The same target listed eleven times gives eleven markers, as duplicates are not merged. The
    // overload for plain transforms takes offset and size from the overlay's own fields, which the
    // checks below confirm.
    overlay->ShowWorldMarkers(many);
    ASSERT_EQ(overlay->Markers().size(), 11u);
    EXPECT_EQ(overlay->Markers()[10].Circle->Name(), "TutorialMarker_10");
    EXPECT_EQ(overlay->Markers()[0].Offset, overlay->worldOffset);
    EXPECT_FLOAT_EQ(overlay->Markers()[0].WorldSize, overlay->markerWorldSize);
    // The step lets the removal of the earlier two circles finish. Without old markers being
    // cleared, the root would hold 13 children instead of 11.
    Step();
    EXPECT_EQ(overlay->WorldRoot()->GetTransform().ChildCount(), 11);
}

TEST_F(TutorialGuidanceOverlayTest, ATargetInViewGetsAPulsingCircleFacingTheCameraAndNoBadge) {
    Engine::Transform& pot = Target("Pot", {2, 0, 10});
    overlay->ShowWorldMarkers(std::vector<TutorialGuidanceTarget>{{&pot, {0, 1, 0}, 0.9f}});
    Step();
    const auto& marker = overlay->Markers()[0];
    EXPECT_TRUE(marker.Renderer->Enabled());
    EXPECT_FALSE(marker.Badge->GetGameObject().ActiveSelf());
    const Engine::Transform& circle = marker.Circle->GetTransform();
    // The target at {2, 0, 10} plus its offset {0, 1, 0}.
    const glm::vec3 world{2, 1, 10};
    EXPECT_LT(glm::length(circle.Position() - world), 1e-4f);
    // Dividing by the sprite's size of 2 turns the wanted world size into a scale: 0.9 / 2 = 0.45,
    // times the pulse.
    EXPECT_NEAR(circle.LocalScale().x, 0.9f / 2.0f * Pulse(), 1e-4f);
    // With the camera at the origin, the line from camera to circle is the circle's own position,
    // and the circle faces along it, away from the camera.
    EXPECT_LT(glm::length(circle.Forward() - glm::normalize(world)), 1e-3f);
}

TEST_F(TutorialGuidanceOverlayTest, ATargetOffScreenOrBehindGetsABadgeOnTheEdgeTurnedTowardIt) {
    struct Case {
        glm::vec3 Position;
        glm::vec2 Anchored;
        float Degrees;
    };
    const Case cases[] = {
        {{40, 0, 10}, {908, 0}, 0.0f},     // far to the right
        {{0, 40, 10}, {0, 488}, 90.0f},    // far above
        {{0, 0, -10}, {0, -488}, -90.0f},  // straight behind: the bottom edge
        {{-8, 0, -10}, {-908, 0}, 180.0f}, // behind, to the left
    };
    for (const Case& c : cases) {
        Engine::Transform& target = Target("Far", c.Position);
        // Showing a new list replaces the previous one, so index 0 is the marker of the current
        // case even though the earlier targets are still in the scene.
        overlay->ShowWorldMarkers(std::vector<TutorialGuidanceTarget>{{&target, {}, 0.9f}});
        Step();
        const auto& marker = overlay->Markers()[0];
        EXPECT_FALSE(marker.Renderer->Enabled());
        ASSERT_TRUE(marker.Badge->GetGameObject().ActiveSelf());
        ExpectNear(marker.Badge->AnchoredPosition(), c.Anchored, 0.05f);
        // Comparing the rotated x axis instead of an angle avoids the ambiguity at half a turn,
        // where 180 and -180 degrees mean the same.
        const glm::vec3 right = marker.Badge->GetTransform().Rotation() * glm::vec3(1, 0, 0);
        const float radians = glm::radians(c.Degrees);
        EXPECT_LT(glm::length(glm::vec2(right) - glm::vec2(std::cos(radians), std::sin(radians))), 1e-3f) << c.Position.x;
        // The badge takes on 35% of the circle's pulse: a pulse of 1.1 would scale it by 1.035.
        EXPECT_NEAR(marker.Badge->GetTransform().LocalScale().x, 1.0f + (Pulse() - 1.0f) * 0.35f, 1e-4f);
    }
}

TEST_F(TutorialGuidanceOverlayTest, ABadgeKeepsOffAShownHudPanelAndStillPointsTheSameWay) {
    Engine::Transform& far = Target("Far", {-40, 20, 10});
    overlay->ShowWorldMarkers(std::vector<TutorialGuidanceTarget>{{&far, {}, 0.9f}});
    Step();
    Engine::UI::RectTransform& badge = *overlay->Markers()[0].Badge;
    const glm::vec2 edge = badge.AnchoredPosition();
    // A panel over the centre is not escaped, so the badge has to start well out for the panel
    // placed around it to leave the centre free.
    ASSERT_GT(glm::length(edge), 400.0f);

    // A panel right where the badge sat, on the overlay's canvas.
    Engine::GameObject& panelObject =
        Engine::UI::UiFactory::CreateUiObject("Quest Panel", *overlay->GetGameObject().Parent());
    auto& panel = *panelObject.GetComponent<Engine::UI::RectTransform>();
    // Centred anchors put the panel in the same coordinates as the badge, so the badge's position
    // can be used directly to place it.
    panel.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    panel.SetSizeDelta({400, 140});
    // Shifted by 60 and 20 from the badge, which is less than the panel's half size of 200 by 70,
    // so the badge starts out covered.
    panel.SetAnchoredPosition(edge + glm::vec2(60, 20));
    auto& group = panelObject.AddComponent<Engine::UI::CanvasGroup>();
    overlay->keepOutPanels.emplace_back(&panel);
    Step();
    const glm::vec2 kept = badge.AnchoredPosition();
    // It has to move inward by a clear distance, and the next check makes sure that it did so
    // without changing direction.
    EXPECT_LT(glm::length(kept), glm::length(edge) - 20.0f);
    EXPECT_LT(glm::length(glm::normalize(kept) - glm::normalize(edge)), 1e-3f) << "the same line";
    // Half the badge's side, enlarged by the 35% share of pulseScale, so the overlap check leaves
    // room for the badge at its swollen size.
    const glm::vec2 half = glm::vec2(overlay->directionIndicatorSize * 0.5f * (1.0f + overlay->pulseScale * 0.35f));
    const Engine::Rect badgeBox = Engine::Rect::MinMax(kept.x - half.x, kept.y - half.y, kept.x + half.x, kept.y + half.y);
    const Engine::Rect panelBox = Engine::Rect::MinMax(edge.x + 60 - 200, edge.y + 20 - 70, edge.x + 60 + 200, edge.y + 20 + 70);
    EXPECT_FALSE(badgeBox.Overlaps(panelBox));

    // A panel faded out or switched off is no obstacle.
    group.SetAlpha(0.0f);
    // With alpha at zero the badge returns to its old edge position on the next step, so the
    // panels' state is read anew and not remembered.
    Step();
    ExpectNear(badge.AnchoredPosition(), edge, 0.05f);
    // Alpha goes back to one first, so that switching the object off is the sole reason for
    // ignoring the panel in the second half.
    group.SetAlpha(1.0f);
    panelObject.SetActive(false);
    Step();
    ExpectNear(badge.AnchoredPosition(), edge, 0.05f);
}

TEST_F(TutorialGuidanceOverlayTest, ATargetWithinTheMarginOfAnEdgeCountsAsOffScreen) {
    // Viewport x of about 0.03: inside the picture, within the 0.045 margin.
    const float halfWidth = std::tan(glm::radians(30.0f)) * 10.0f * (1920.0f / 1080.0f);
    Engine::Transform& edge = Target("Edge", {-halfWidth * 0.94f, 0, 10});
    Engine::Transform& inside = Target("Inside", {-halfWidth * 0.88f, 0, 10});
    // Lists of plain transforms use this offset. Clearing it keeps the targets exactly at the
    // computed positions.
    overlay->worldOffset = {};
    overlay->ShowWorldMarkers(std::vector<Engine::Transform*>{&edge, &inside});
    Step();
    EXPECT_FALSE(overlay->Markers()[0].Renderer->Enabled());
    EXPECT_TRUE(overlay->Markers()[0].Badge->GetGameObject().ActiveSelf());
    EXPECT_TRUE(overlay->Markers()[1].Renderer->Enabled());
}

TEST_F(TutorialGuidanceOverlayTest, ADestroyedTargetHidesItsMarkerWhichStaysUntilTheNextRebuild) {
    Engine::Transform& kept = Target("Kept", {0, 0, 10});
    Engine::Transform& gone = Target("Gone", {40, 0, 10});
    overlay->ShowWorldMarkers(std::vector<Engine::Transform*>{&kept, &gone});
    Step();
    // Makes sure the badge was showing before its target goes, so finding it hidden later means
    // something.
    ASSERT_TRUE(overlay->Markers()[1].Badge->GetGameObject().ActiveSelf());
    Engine::Destroy(gone.GetGameObject());
    Step();
    Step();
    // The marker outlives its target in the list, so indices stay stable and the remaining marker
    // keeps its place at 0.
    ASSERT_EQ(overlay->Markers().size(), 2u);
    EXPECT_FALSE(overlay->Markers()[1].Renderer->Enabled());
    EXPECT_FALSE(overlay->Markers()[1].Badge->GetGameObject().ActiveSelf());
    EXPECT_TRUE(overlay->Markers()[0].Renderer->Enabled());

    // Without a camera nothing shows.
    overlay->Construct(nullptr);
    Step();
    EXPECT_FALSE(overlay->Markers()[0].Renderer->Enabled());
    EXPECT_FALSE(overlay->Markers()[0].Badge->GetGameObject().ActiveSelf());
}

TEST_F(TutorialGuidanceOverlayTest, HidingAllOrDestroyingTheOverlayDestroysItsObjects) {
    Engine::Transform& pot = Target("Pot", {0, 0, 10});
    overlay->ShowWorldMarkers(std::vector<Engine::Transform*>{&pot, &pot});
    const Engine::WeakRef<Engine::GameObject> circle = overlay->Markers()[0].Circle;
    overlay->HideAll();
    EXPECT_TRUE(overlay->Markers().empty());
    // GetLive is empty straight after HideAll, with no step in between. The checks through Get
    // further down come after a step instead.
    EXPECT_EQ(circle.GetLive(), nullptr);

    overlay->ShowWorldMarkers(std::vector<Engine::Transform*>{&pot});
    const Engine::WeakRef<Engine::GameObject> world = overlay->WorldRoot();
    const Engine::WeakRef<Engine::GameObject> badge = &overlay->Markers()[0].Badge->GetGameObject();
    // The world root is not a child of the overlay, so destroying the overlay's object would not
    // take it along; the overlay has to destroy it itself. The badge lies under the screen root
    // and goes with the hierarchy.
    Engine::Destroy(overlay->GetGameObject());
    Step();
    EXPECT_EQ(world.Get(), nullptr);
    EXPECT_EQ(badge.Get(), nullptr);
}

TEST(TutorialDirectionIndicatorGraphic, TheBadgeIsARingADiscAndAnArrowAlongX) {
    Engine::Host host;
    host.Scenes().Register("Badge", [](Engine::Scene&) {});
    host.Scenes().LoadScene("Badge");
    Engine::GameObject& canvas = Engine::UI::UiFactory::CreateCanvas(*host.Scenes().ActiveScene(), "Canvas");
    Engine::GameObject& object = Engine::UI::UiFactory::CreateUiObject("Badge", canvas);
    object.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({58, 58});
    auto& graphic = object.AddComponent<TutorialDirectionIndicatorGraphic>();
    const Engine::UI::Color background{0.1f, 0.2f, 0.3f, 1.0f}, arrow{1.0f, 0.5f, 0.0f, 1.0f};
    graphic.SetColors(background, arrow);
    // No frame is stepped in this test, so the mesh has to be built by hand after the colours and
    // size are set.
    graphic.Rebuild();

    const auto& mesh = graphic.Mesh();
    // Ring and disc have a centre and 33 rim vertices apiece, 68 together, which leaves 7 for the
    // arrow. Their 32 triangles apiece make 64, and the arrow adds 3, giving 67.
    ASSERT_EQ(mesh.Vertices.size(), 75u);
    ASSERT_EQ(mesh.Indices.size(), 67u * 3u);
    // The outer radius is 0.48 * 58 = 27.84, and the arrow is measured in l = 0.72 * 27.84, about
    // 20.04.
    const float r = 0.48f * 58.0f;
    const float l = 0.72f * r;
    auto radius = [&](std::size_t i) { return glm::length(glm::vec2(mesh.Vertices[i].Position)); };
    // The ring: centre, then 33 rim vertices from angle 0, the last on the first.
    EXPECT_NEAR(radius(0), 0.0f, 1e-4f);
    EXPECT_NEAR(mesh.Vertices[1].Position.x, r, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[33].Position.x, r, 1e-3f);
    // Vertex 17 is 16 of the 32 steps round the rim, the point opposite vertex 1. Its x is
    // negative, so the radius is checked instead.
    EXPECT_NEAR(radius(17), r, 1e-3f);
    EXPECT_EQ(mesh.Vertices[5].Tint, arrow.ToColor32());
    // The dark disc inside it, 10% of the radius in.
    EXPECT_NEAR(radius(35), r - 0.1f * r, 1e-3f);
    EXPECT_EQ(mesh.Vertices[40].Tint, background.ToColor32());
    // The arrow's tip and the head's base.
    EXPECT_NEAR(mesh.Vertices[74].Position.x, 0.56f * l, 1e-3f);
    EXPECT_NEAR(mesh.Vertices[72].Position.y, -0.38f * l, 1e-3f);
    EXPECT_EQ(mesh.Vertices[74].Tint, arrow.ToColor32());
    for (const auto& v : mesh.Vertices) EXPECT_EQ(v.Uv0, glm::vec2(0.0f));
    // The fans: (centre, rim i - 1, rim i).
    EXPECT_EQ(mesh.Indices[0], 0u);
    EXPECT_EQ(mesh.Indices[1], 1u);
    EXPECT_EQ(mesh.Indices[2], 2u);
    // The ring's 32 triangles use indices 0 to 95, so index 96 opens the disc's fan and names its
    // centre.
    EXPECT_EQ(mesh.Indices[32 * 3], 34u);

    // A small badge keeps a 2-unit ring.
    object.GetComponent<Engine::UI::RectTransform>()->SetSizeDelta({10, 10});
    graphic.Rebuild();
    // For side 10 the radius is 4.8 and 10% of it would be just 0.48, so the minimum of 2 takes
    // over and the disc's radius is 2.8.
    EXPECT_NEAR(glm::length(glm::vec2(graphic.Mesh().Vertices[35].Position)), 0.48f * 10.0f - 2.0f, 1e-3f);
}

} // namespace
