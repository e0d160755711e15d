/*
 * Covers when scene loads take effect and how the engine clock advances. An asynchronous load can
 * be held short of activation, a load requested inside a frame waits for that frame's end, and an
 * unknown name leaves the active scene alone. The tests step the host by hand with fixed deltas,
 * so progress and times can be compared with known numbers.
 */
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"

namespace {

TEST(SceneLoading, HeldActivationWaitsAtNinetyPercentUntilAllowed) {
    Engine::Host host;
    auto& scenes = host.Scenes();
    scenes.Register("Init", [](Engine::Scene& s) { s.CreateGameObject("boot"); });
    scenes.Register("Gameplay", [](Engine::Scene& s) { s.CreateGameObject("ground"); });
    scenes.LoadScene("Init");

    auto operation = scenes.LoadSceneAsync("Gameplay");
    operation->SetAllowSceneActivation(false);
    int completions = 0;
    const auto completedSubscription = operation->Completed.Add([&](Engine::AsyncOperation&) { ++completions; });
    std::vector<std::string> loaded;
    const auto sceneLoadedSubscription = scenes.SceneLoaded.Add([&](Engine::Scene& s, Engine::LoadSceneMode) { loaded.push_back(s.Name()); });

    host.RunFrames(10, 0.1f);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.9f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Init");

    operation->SetAllowSceneActivation(true);
    // One step is enough once activation is allowed: the scene switches, and both events fire
    // once.
    host.Step(0.1f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(loaded, (std::vector<std::string>{"Gameplay"}));
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Gameplay");
    // Build indices count from zero in registration order, so Init is 0 and Gameplay is 1.
    EXPECT_EQ(scenes.ActiveScene()->BuildIndex(), 1);
    // The level clock restarts on activation, so the 0.1 s of this step is not counted.
    EXPECT_NEAR(Engine::Time::UnscaledTimeSinceLevelLoad(), 0.0, 1e-9);
}

TEST(SceneLoading, LoadDuringFrameSwitchesAtEndOfFrame) {
    Engine::Host host;
    auto& scenes = host.Scenes();
    scenes.Register("A", [](Engine::Scene&) {});
    scenes.Register("B", [](Engine::Scene&) {});
    scenes.LoadScene(0);
    bool switchedInsideFrame = false;
    host.AddFrameHook(Engine::FramePhase::Physics, [&] {
        scenes.LoadScene("B");
        // Read while the frame is still running, when A is still the active scene.
        switchedInsideFrame = scenes.ActiveScene()->Name() == "B";
    });
    host.Step(0.016f);
    EXPECT_FALSE(switchedInsideFrame);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "B");
}

TEST(SceneLoading, UnknownSceneIsLoggedAndNothingChanges) {
    Engine::CaptureLogScope log;
    Engine::Host host;
    host.Scenes().Register("A", [](Engine::Scene&) {});
    host.Scenes().LoadScene("A");
    host.Scenes().LoadScene("Nope");
    // A refused asynchronous load still returns an operation that can be queried; it just does not
    // become done.
    auto operation = host.Scenes().LoadSceneAsync("Nope");
    host.RunFrames(3, 0.1f);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_EQ(host.Scenes().ActiveScene()->Name(), "A");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Nope'"));
}

TEST(FrameTime, ScaledDeltaIsCappedAndStopsAtTimeScaleZero) {
    Engine::Host host;
    host.Step(1.0f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Engine::Time::UnscaledDeltaTime(), 1.0f);
    Engine::Time::SetTimeScale(0.0f);
    // This clock follows scaled time, so it stands still during the next step.
    const double before = Engine::Time::TimeSinceStartup();
    host.Step(0.1f);
    EXPECT_FLOAT_EQ(Engine::Time::DeltaTime(), 0.0f);
    EXPECT_DOUBLE_EQ(Engine::Time::TimeSinceStartup(), before);
    // Unscaled time is neither capped nor stopped: 1.0 + 0.1 = 1.1.
    EXPECT_NEAR(Engine::Time::UnscaledTime(), 1.1, 1e-6);
    EXPECT_EQ(Engine::Time::FrameCount(), 2);
}

} // namespace
