/*
 * Steps a host by fixed frames and watches a loading curtain fade, both alone and as part of
 * start-up, where the Init scene must not give way to Gameplay until the curtain reports done. The
 * fixture boots Init from its settings, and the tests then count frames until the active scene
 * changes. Besides the normal fade they cover a curtain that is destroyed, has no duration or has
 * no template, and an app that quits during the fade.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Runtime/Bootstrappers/InitBootstrapper.h"
#include "Runtime/Curtain/SceneLoadCurtain.h"
#include "Runtime/Installers/InitInstaller.h"

namespace {

using Runtime::Curtain::SceneLoadCurtain;

constexpr float Frame = 1.0f / 60.0f;

// Init with its installer, bootstrapper and a curtain template; an empty Gameplay.
void BootInit(Engine::Host& host, float duration, bool withTemplate) {
    const Engine::Template& curtain = host.Templates().Register("Curtain", [duration](Engine::GameObject& root) {
        auto& overlay = root.CreateChild("Overlay");
        auto& fade = root.AddComponent<SceneLoadCurtain>();
        fade.CurtainCanvas = &overlay.AddComponent<Engine::UI::CanvasGroup>();
        // The overlay is a child, so hiding it at the end of the fade leaves the object that
        // carries the curtain component active.
        fade.ParentObject = &overlay;
        fade.Duration = duration;
    });
    // The template is registered in both cases; only the installer's pointer to it becomes null,
    // which is how a test gets a start-up without a curtain.
    const Engine::Template* curtainTemplate = withTemplate ? &curtain : nullptr;
    host.Scenes().Register("Init", [curtainTemplate](Engine::Scene& scene) {
        auto& root = scene.CreateGameObject("Init");
        root.AddComponent<Runtime::Installers::InitInstaller>().Curtain = curtainTemplate;
        root.AddComponent<Runtime::Bootstrappers::InitBootstrapper>();
    });
    host.Scenes().Register("Gameplay", [](Engine::Scene& scene) { scene.CreateGameObject("Ground"); });
    // Init is loaded last, so both scene names are already registered when start-up goes on to
    // Gameplay.
    host.Scenes().LoadScene("Init");
}

class CurtainTest : public ::testing::Test {
protected:
    Engine::Host host;
    // Boot reads this and withTemplate, so a test that wants other values must set them before it
    // calls Boot.
    float duration = 3.0f;
    bool withTemplate = true;

    void Boot() { BootInit(host, duration, withTemplate); }

    // The search covers the active scene, so tests fetch the curtain while Init is still active.
    SceneLoadCurtain* Curtain() { return host.Scenes().ActiveScene()->FindFirst<SceneLoadCurtain>(true); }
    std::string Active() { return host.Scenes().ActiveScene()->Name(); }

    // Frames until Gameplay is active, up to a limit.
    int FramesUntilGameplay(int limit) {
        // Counting from 1 makes the result the number of steps taken; -1 means the limit ran out
        // first.
        for (int frame = 1; frame <= limit; ++frame) {
            host.Step(Frame);
            if (Active() == "Gameplay") return frame;
        }
        return -1;
    }
};

TEST_F(CurtainTest, FadesOverThreeSecondsOfRealTimeThenLetsGameplayActivate) {
    Boot();
    // Three seconds at 60 frames a second, whatever the time scale.
    Engine::Time::SetTimeScale(0.0f);
    // 90 frames are 1.5 s, half of the 3 s fade, so alpha should be near 0.5. The tolerance of
    // 0.02 allows for a few frames, each worth about 0.0056.
    host.RunFrames(90, Frame);
    ASSERT_EQ(Active(), "Init");
    SceneLoadCurtain* curtain = Curtain();
    ASSERT_NE(curtain, nullptr);
    EXPECT_NEAR(curtain->CurtainCanvas->Alpha(), 0.5f, 0.02f);

    // This brings the total to 175 frames, about 2.92 s, just short of the full fade.
    host.RunFrames(85, Frame);
    EXPECT_EQ(Active(), "Init") << "well before 3 s the scene must wait";

    const int more = FramesUntilGameplay(10);
    ASSERT_GT(more, 0);
    // The 175 frames already run count too. The two bounds let Gameplay become active from frame
    // 180 to frame 184, so between 5 and 9 more frames pass.
    const float seconds = (175 + more) * Frame;
    EXPECT_GE(seconds, 3.0f);
    EXPECT_LE(seconds, 3.0f + 4 * Frame);
}

TEST(SceneLoadCurtain, FadesLinearlyAndEndsClearWithItsOverlayHidden) {
    Engine::Host host;
    SceneLoadCurtain* curtain = nullptr;
    host.Scenes().Register("C", [&](Engine::Scene& scene) {
        auto& root = scene.CreateGameObject("Curtain");
        auto& overlay = root.CreateChild("Overlay");
        curtain = &root.AddComponent<SceneLoadCurtain>();
        curtain->CurtainCanvas = &overlay.AddComponent<Engine::UI::CanvasGroup>();
        curtain->ParentObject = &overlay;
        curtain->Duration = 2.0f;
    });
    host.Scenes().LoadScene("C");
    // This step only sets the frame's delta to 0.5 s. Run then uses that delta at once: 0.5 of 2 s
    // is a progress of 0.25, and alpha is the rest, 0.75.
    host.Step(0.5f);
    // The first step runs inside Run with this frame's real delta.
    const auto operation = curtain->Run();
    EXPECT_FLOAT_EQ(operation->Progress(), 0.25f);
    EXPECT_FLOAT_EQ(curtain->CurtainCanvas->Alpha(), 0.75f);
    host.Step(1.0f);
    EXPECT_FLOAT_EQ(operation->Progress(), 0.75f);
    EXPECT_FLOAT_EQ(curtain->CurtainCanvas->Alpha(), 0.25f);
    EXPECT_FALSE(operation->IsDone());
    // The elapsed time is now 2.5 s of 2 s, so alpha stops at 0 instead of going negative.
    // Completion and the hiding of the overlay come with the next step.
    host.Step(1.0f);
    EXPECT_FLOAT_EQ(curtain->CurtainCanvas->Alpha(), 0.0f);
    EXPECT_FALSE(operation->IsDone()) << "done one step after reaching the end";
    host.Step(0.1f);
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(operation->Progress(), 1.0f);
    EXPECT_FALSE(curtain->ParentObject->ActiveSelf());
}

TEST_F(CurtainTest, CurtainDestroyedEarlyLetsTheSceneActivateAtOnce) {
    Boot();
    host.RunFrames(30, Frame);
    SceneLoadCurtain* curtain = Curtain();
    ASSERT_NE(curtain, nullptr);
    // After 30 frames, 0.5 s of 3 s, alpha is about 0.83, which shows that the fade had barely
    // begun when the curtain is destroyed.
    EXPECT_GT(curtain->CurtainCanvas->Alpha(), 0.8f);
    Engine::Destroy(curtain->GetGameObject());
    EXPECT_EQ(FramesUntilGameplay(1), 1);
}

// The start-up test sees the line after a full fade; an app that quits mid-fade tears the
// curtain down with the host, and must not log it.
TEST(SceneLoadCurtain, QuittingBeforeTheFadeEndsLogsNoCurtainDone) {
    // The scope is opened outside the inner block so that it still captures while the host is
    // being torn down at the block's end.
    Engine::CaptureLogScope log;
    {
        Engine::Host host;
        BootInit(host, 3.0f, true);
        host.RunFrames(10, Frame);
        host.NotifyQuit();
    }
    EXPECT_FALSE(log.Contains("Loading curtain done"));
}

TEST_F(CurtainTest, CurtainDestroyedDuringAFrameReportsDoneByTheNextFrame) {
    Boot();
    host.RunFrames(10, Frame);
    // Destroying from a hook puts the loss in the middle of a frame, where the previous
    // destruction test does it between two frames. The lookup is checked for null because the hook
    // may run when no curtain is left.
    Engine::Host::HookId hook = host.AddFrameHook(Engine::FramePhase::Physics, [this] {
        if (SceneLoadCurtain* curtain = Curtain()) Engine::Destroy(curtain->GetGameObject());
    });
    host.Step(Frame);
    host.RemoveFrameHook(hook);
    EXPECT_EQ(FramesUntilGameplay(1), 1);
}

TEST_F(CurtainTest, ZeroDurationIsDoneInItsFirstStep) {
    duration = 0.0f;
    Boot();
    // Allowed in the first frame; the load itself takes the frame after it.
    EXPECT_EQ(FramesUntilGameplay(5), 3);
}

TEST_F(CurtainTest, MissingCurtainTemplateIsLoggedAndStartUpGoesOn) {
    Engine::CaptureLogScope log;
    withTemplate = false;
    Boot();
    EXPECT_EQ(FramesUntilGameplay(5), 3);
    EXPECT_TRUE(log.Contains("InitInstaller requires the Curtain template."));
    // Two messages are expected for one cause: the installer reports the null template, and the
    // bootstrapper then reports that it found no curtain, yet still loads Gameplay.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "InitBootstrapper has no SceneLoadCurtain"));
}

} // namespace
