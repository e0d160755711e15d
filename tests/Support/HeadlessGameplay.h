#pragma once
// Game tests only: the real Gameplay scene after the game's load hooks, headless, with a
// data folder of its own, entered past the main menu. Header only; a test that includes it
// links the test backends.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Support/EnterGameplay.h"
#include "Support/TestBackends.h"

namespace TestSupport {

class HeadlessGameplayTest : public ::testing::Test {
protected:
    static constexpr float Dt = 1.0f / 60.0f;

    void SetUp() override {
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<PhysicsHost>(options);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
    }
    void TearDown() override {
        host.reset();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data);
    }

    // Loads the scene and presses Continue on its menu.
    Engine::Scene& Load() {
        host->Scenes().LoadScene("Gameplay");
        scene = host->Scenes().ActiveScene();
        EnterGameplay(*scene);
        return *scene;
    }
    Engine::DI::Container& Container() { return *scene->Container(); }
    template <class T> T& Resolve() { return scene->Container()->Resolve<T>(); }
    template <class T> T* Find() { return scene->FindFirst<T>(true); }
    template <class T> std::shared_ptr<const T> Asset(const std::string& path) {
        return host->Get<Engine::IResources>().Load<T>(path);
    }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) host->Step(Dt);
    }

    std::filesystem::path data =
        std::filesystem::temp_directory_path() /
        ("garden-headless-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
         std::to_string(getpid()));
    std::unique_ptr<Engine::Host> host;
    Engine::Scene* scene = nullptr;
};

} // namespace TestSupport
