/*
 * Gives each render test a host with an empty scene loaded and a way to run frames. The render
 * settings are static, so they are reset both before and after a test.
 */
#pragma once
#include <functional>

#include <gtest/gtest.h>

#include "Engine/Host.h"
#include "Engine/Render/QualitySettings.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/SceneManager.h"

// A live scene on a fresh host with the render statics at their defaults.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RenderSettings::Reset();
        Engine::QualitySettings::Reset();
        Engine::Screen::Reset();
        host.Scenes().Register("T", [](Engine::Scene&) {});
        // Tests can use ActiveScene only from here on, as it dereferences the loaded scene.
        host.Scenes().LoadScene("T");
    }
    void TearDown() override {
        Engine::RenderSettings::Reset();
        Engine::QualitySettings::Reset();
        Engine::Screen::Reset();
    }

    Engine::Scene& ActiveScene() { return *host.Scenes().ActiveScene(); }
    void Step(int frames = 1, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < frames; ++i) host.Step(dt);
    }

    // GoogleTest builds a new fixture object for each test, so the host and its scene are not
    // shared. It is destroyed after TearDown.
    Engine::Host host;
};
