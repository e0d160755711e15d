/*
 * Tests the camera's mapping between world points, screen pixels and rays, how the main camera is
 * chosen, and the screen's size and safe area. Most camera tests set a screen size first, because
 * the projection and pixel results depend on it. Expected pixels are worked out from that size, or
 * a point is sent to the screen and back and compared with where it began. The screen is static
 * state, so a size set in one place is seen by all code that reads it.
 */
#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "Engine/Render/Camera.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Transform.h"
#include "RenderFixture.h"

using Engine::Camera;

namespace {

class CameraTest : public RenderFixture {
protected:
    Camera& MakeCamera(const char* tag = "MainCamera") {
        auto& go = ActiveScene().CreateGameObject("Camera");
        go.SetTag(tag);
        return go.AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ScreenCentreLooksForwardAndPixelsAreBottomLeft) {
    Engine::Screen::SetSize(800, 600);
    Camera& camera = MakeCamera();
    camera.GetTransform().SetPosition({1, 2, 3});
    // (400, 300) is the middle of 800 by 600, and a camera without rotation looks along +z.
    const Engine::Ray ray = camera.ScreenPointToRay({400, 300, 0});
    EXPECT_NEAR(ray.Direction.z, 1.0f, 1e-5f);
    EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);

    // A point up and to the right lands in the upper right quarter.
    const glm::vec3 screen = camera.WorldToScreenPoint({2, 3, 13});
    EXPECT_GT(screen.x, 400.0f);
    EXPECT_GT(screen.y, 300.0f);
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
}

TEST_F(CameraTest, ScreenPointsAndRaysRoundTrip) {
    Engine::Screen::SetSize(1280, 720);
    Camera& camera = MakeCamera();
    camera.SetFieldOfView(50.0f);
    camera.GetTransform().SetPosition({0, 5, -10});
    camera.GetTransform().SetEulerAngles({20, 30, 0});
    for (const glm::vec3 world : {glm::vec3(0, 0, 0), glm::vec3(3, 1, 4), glm::vec3(-6, 2, 20)}) {
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        // The checks below make sense only for a point in front of the camera.
        ASSERT_GT(screen.z, 0.0f);
        const Engine::Ray ray = camera.ScreenPointToRay(screen);
        const glm::vec3 toPoint = glm::normalize(world - ray.Origin);
        // The dot product of two unit vectors is near 1 only when they point the same way.
        EXPECT_GT(glm::dot(toPoint, ray.Direction), 0.99999f);
        // The depth left in screen.z is what lets a pixel lead back to one point instead of a
        // whole ray.
        const glm::vec3 back = camera.ScreenToWorldPoint(screen);
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
    }
}

TEST_F(CameraTest, PointsBehindHaveNegativeDepth) {
    Camera& camera = MakeCamera();
    EXPECT_LT(camera.WorldToScreenPoint({0, 0, -5}).z, 0.0f);
}

TEST_F(CameraTest, OrthographicRoundTrip) {
    Engine::Screen::SetSize(1000, 500);
    Camera& camera = MakeCamera();
    camera.SetOrthographic(true);
    camera.SetOrthographicSize(5.0f);
    // The orthographic size is half the view's height, so y = 5 lands on the top edge at 500. The
    // 2:1 screen makes the half width 10, which puts x = 10 at pixel 1000.
    const glm::vec3 top = camera.WorldToScreenPoint({0, 5, 10});
    EXPECT_NEAR(top.y, 500.0f, 1e-3f);
    const glm::vec3 right = camera.WorldToScreenPoint({10, 0, 10});
    EXPECT_NEAR(right.x, 1000.0f, 1e-3f);
    // The scale is 50 pixels per unit: 250 right of centre is 5 and 125 below it is -2.5.
    EXPECT_NEAR(glm::length(camera.ScreenToWorldPoint({750, 125, 3}) - glm::vec3(5, -2.5f, 3)), 0.0f, 1e-4f);
}

TEST_F(CameraTest, ViewportRectScalesWithTheScreen) {
    Engine::Screen::SetSize(1000, 500);
    Camera& camera = MakeCamera();
    // The right half of the screen is 500 by 500 pixels, which gives an aspect of 1 and a centre
    // at x = 750.
    camera.SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f});
    EXPECT_EQ(camera.PixelRect(), Engine::Rect(500, 0, 500, 500));
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    const glm::vec3 centre = camera.WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 750.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& ui = MakeCamera("Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& main = MakeCamera();
    EXPECT_EQ(Camera::Main(), &main);
    main.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // Disabling takes a camera out of the list as well, leaving only the untagged one.
    EXPECT_EQ(Camera::AllCameras().size(), 1u);
    EXPECT_EQ(Camera::AllCameras().front(), &ui);
}

TEST_F(CameraTest, BadClipPlanesAndFieldOfViewAreKeptSane) {
    Camera& camera = MakeCamera();
    // The near plane is negative and the far plane lies behind it, so both need correcting.
    camera.SetClipPlanes(-1.0f, -5.0f);
    EXPECT_GT(camera.NearClipPlane(), 0.0f);
    EXPECT_GT(camera.FarClipPlane(), camera.NearClipPlane());
    camera.SetFieldOfView(500.0f);
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
    // NaN must not get through the limits: the field of view still reads 179.
    camera.SetFieldOfView(std::nanf(""));
    EXPECT_FLOAT_EQ(camera.FieldOfView(), 179.0f);
}

TEST(Screen, SizeResetsTheSafeAreaAndResizeIsReportedOnce) {
    Engine::Screen::Reset();
    std::vector<std::pair<int, int>> raised;
    auto subscription = Engine::Screen::Resized().Add([&](int w, int h) { raised.emplace_back(w, h); });
    Engine::Screen::SetSize(640, 480);
    // The same size again must not raise a second event.
    Engine::Screen::SetSize(640, 480);
    EXPECT_EQ(raised, (std::vector<std::pair<int, int>>{{640, 480}}));
    // The area is cut to the screen: -10 to 1990 across becomes 0 to 640, while 20 to 420 already
    // fits in 480.
    Engine::Screen::SetSafeArea({-10, 20, 2000, 400});
    EXPECT_EQ(Engine::Screen::SafeArea(), Engine::Rect(0, 20, 640, 400));
    Engine::Screen::SetSize(800, 600);
    EXPECT_EQ(Engine::Screen::SafeArea(), Engine::Rect(0, 0, 800, 600));
    // The handler holds a reference to the local vector, so it must be gone before the test
    // returns.
    subscription.Reset();
    Engine::Screen::Reset();
}

} // namespace
