/*
 * Drives an on-screen notification at 60 frames a second and checks the opacity, text and log
 * entries that result. The fixture loads an empty scene and builds the toast in it, keeping
 * pointers to its group and label, so a test must build a toast with its parts before it reads the
 * alpha. The time scale is shared by the whole process: it stays at zero during a test, so the
 * fades can't be relying on scaled time, and is put back afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"
#include "Runtime/UI/Notifications/NotificationBindings.h"

namespace {

using Runtime::UI::Notifications::GameplayNotificationView;

constexpr float Frame = 1.0f / 60.0f;

class ToastTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Time::SetTimeScale(0.0f); // toasts run on while the simulation is paused
        host.Scenes().Register("Hud", [](Engine::Scene&) {});
        host.Scenes().LoadScene("Hud");
    }
    void TearDown() override { Engine::Time::SetTimeScale(1.0f); }

    GameplayNotificationView& Toast(bool withParts = true) {
        Engine::GameObject& go = host.Scenes().ActiveScene()->CreateGameObject("Toast");
        // Inactive while it is put together, so the view wakes with its group and label already
        // set, or without them in the failure case.
        go.SetActive(false);
        auto& view = go.AddComponent<GameplayNotificationView>();
        if (withParts) {
            group = &go.AddComponent<Engine::UI::CanvasGroup>();
            label = &go.CreateChild("Message").AddComponent<Engine::UI::TextLabel>();
            view.CanvasGroup = group;
            view.MessageText = label;
        }
        go.SetActive(true);
        return view;
    }
    // Rounds to the nearest whole frame: 0.26 s is 15.6 frames, so 16 are run, about 0.267 s.
    void Seconds(float seconds) { host.RunFrames(static_cast<int>(seconds / Frame + 0.5f), Frame); }
    float Alpha() const { return group->Alpha(); }

    Engine::Host host;
    Engine::UI::CanvasGroup* group = nullptr;
    Engine::UI::TextLabel* label = nullptr;
};

TEST_F(ToastTest, FadesInHoldsAndFadesOutNeverTakingClicks) {
    GameplayNotificationView& toast = Toast();
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(group->BlocksRaycasts());
    EXPECT_FALSE(group->Interactable());

    toast.Show("Торговец приехал", 2.5f);
    EXPECT_EQ(label->Text(), "Торговец приехал");
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // 12 frames have run and 144 more make 2.6 s, short of the 0.18 s fade plus the 2.5 s hold.
    // The next 18 reach 2.9 s, past the end of the fade-out at 2.86 s.
    Seconds(2.4f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    EXPECT_FALSE(toast.IsShowing());
    EXPECT_FALSE(group->BlocksRaycasts());
}

TEST_F(ToastTest, ABlankMessageLeavesTheToastAsItIs) {
    GameplayNotificationView& toast = Toast();
    toast.Show("Первое", 1.0f);
    Seconds(0.5f);
    // A blank message that got through would bring its 5 s along, and the alpha would still be
    // full at 1.5 s, when the first message is already over (0.18 + 1 + 0.18 = 1.36 s).
    for (const char* blank : {"", "   ", "\n\t"}) toast.Show(blank, 5.0f);
    EXPECT_EQ(label->Text(), "Первое");
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f) << "the first message's own timing";
}

TEST_F(ToastTest, ADurationOfZeroHoldsATenthOfASecond) {
    GameplayNotificationView& toast = Toast();
    toast.Show("Готово", 0.0f);
    // 16 frames, about 0.267 s, end just inside fade plus hold, 0.28 s. Three more reach about
    // 0.317 s, within the fade-out, and twelve more pass its end at 0.46 s.
    Seconds(0.18f + 0.08f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.05f);
    EXPECT_LT(Alpha(), 1.0f);
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(ToastTest, ANewMessageReplacesTheTextAtOnceAndRunsItsOwnTime) {
    GameplayNotificationView& toast = Toast();
    toast.Show("Первое", 2.5f);
    Seconds(0.5f);
    toast.Show("Второе", 2.5f);
    EXPECT_EQ(label->Text(), "Второе");
    // Full already: the fade back to full, then 2.5 s, then the fade out.
    Seconds(0.18f + 2.5f - 0.05f);
    // The first message's hold would have run out 2.18 s after the second call, so full alpha at
    // about 2.63 s shows that the timing started again.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Seconds(0.1f + 0.18f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
}

TEST_F(ToastTest, AToastWithoutItsPartsFailsOnCreationAndDropsNoticesWithOneLine) {
    Engine::CaptureLogScope log;
    GameplayNotificationView& toast = Toast(false);
    EXPECT_TRUE(log.Contains("GameplayNotificationView requires an authored layout."));
    toast.Show("Первое", 2.5f);
    toast.Show("Второе", 2.5f);
    Seconds(0.1f);
    // Creation and both calls together leave one entry at error level, so the second dropped
    // notice adds none.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'Toast'"));
}

TEST_F(ToastTest, TheSceneMustHoldExactlyOneToastToBindIt) {
    const Engine::DI::SceneReferences nothingSet;
    for (int toasts : {0, 1, 2}) {
        SCOPED_TRACE(toasts);
        // The scene is kept between passes and each pass after the first adds one toast, so the
        // counts are right only in the order 0, 1, 2.
        if (toasts > 0) Toast();
        Engine::DI::Container container(host.Scenes().ActiveScene());
        Engine::CaptureLogScope log;
        Runtime::UI::Notifications::BindGameplayNotifications(container, nothingSet);
        auto* bound = container.TryResolve<Runtime::UI::Common::IGameplayNotificationService>();
        EXPECT_EQ(bound != nullptr, toasts == 1);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "needs exactly one GameplayNotificationView"), toasts != 1);
    }
}

} // namespace
