/*
 * Gives UI tests a host with an active empty scene and a fixed screen size, plus short helpers
 * that build canvases and child rectangles in that scene. A test makes a canvas, hangs rectangles
 * under it, then steps a whole frame or forces only the canvas update before it reads results. The
 * screen size is global state, so it is set before each test and reset after it, while the host is
 * a fresh member for each test.
 */
#pragma once
#include <gtest/gtest.h>

#include <glm/vec2.hpp>

#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Canvas.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/UiFactory.h"
#include "Engine/UI/UiRuntime.h"

namespace UiTesting {

// A host with one live, empty scene and a 1920 x 1080 screen.
class UiFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Screen::SetSize(1920, 1080);
        // The name must be registered before it is loaded; the callback adds nothing, which leaves
        // the scene empty.
        host.Scenes().Register("UiTest", [](Engine::Scene&) {});
        host.Scenes().LoadScene("UiTest");
        scene = host.Scenes().ActiveScene();
        // A fatal failure here makes the framework skip the test body, so the Canvas helper never
        // dereferences a null scene.
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { Engine::Screen::Reset(); }

    Engine::GameObject& Canvas(Engine::UI::RenderMode mode = Engine::UI::RenderMode::ScreenSpaceOverlay,
                               const std::string& name = "Canvas") {
        return Engine::UI::UiFactory::CreateCanvas(*scene, name, mode);
    }

    // A child rectangle anchored and sized as given.
    Engine::GameObject& Ui(Engine::GameObject& parent, const std::string& name, glm::vec2 anchorMin = {0.5f, 0.5f},
                           glm::vec2 anchorMax = {0.5f, 0.5f}, glm::vec2 position = {0, 0},
                           glm::vec2 sizeDelta = {100, 100}, glm::vec2 pivot = {0.5f, 0.5f}) {
        Engine::GameObject& go = Engine::UI::UiFactory::CreateUiObject(name, parent);
        Engine::UI::RectTransform& rect = Rect(go);
        rect.SetAnchors(anchorMin, anchorMax);
        rect.SetPivot(pivot);
        rect.SetSizeDelta(sizeDelta);
        rect.SetAnchoredPosition(position);
        return go;
    }

    static Engine::UI::RectTransform& Rect(Engine::GameObject& go) { return *go.GetComponent<Engine::UI::RectTransform>(); }

    void Frame() { host.Step(1.0f / 60.0f); }
    // Canvas scaling, layout and meshes now.
    static void UpdateCanvases() { Engine::UI::Canvas::ForceUpdateCanvases(); }

    Engine::Host host;
    Engine::Scene* scene = nullptr;
};

} // namespace UiTesting
