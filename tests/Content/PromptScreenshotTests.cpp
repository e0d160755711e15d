// Renders the one-time prompts in the Gameplay scene under a private Xvfb, at 1280 x 720 and at
// 2400 x 1080 with a notch on each side, in Russian, English and Chinese: the garden goal, the
// shovel introduction, the rating's three pages and the community invitation. Checks what the
// player reads and sees: every text drawn in full, the theme's buttons, the drawn stars, the
// panel inside the safe area and nothing of it in the notch, the garden dimmed alike everywhere.
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/CommunityChannelWindow.h"
#include "Runtime/UI/Windows/GardenGoalWindow.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/ShovelIntroWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Engine::UI::RectTransform;
using Runtime::Localization::GameLocalization;
using TestSupport::PixelBox;
using TestSupport::Screenshot;
namespace Windows = Runtime::UI::Windows;

template <int W, int H, int Notch>
class PromptScreens : public TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<const char*>> {
protected:
    using Base = TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<const char*>>;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        if (Notch > 0)
            Engine::Screen::SetSafeArea({static_cast<float>(Notch), 0, static_cast<float>(W - 2 * Notch), H});
        controller_ = this->scene_->template FindFirst<Windows::WindowsController>(true);
        ASSERT_NE(controller_, nullptr);
        GameLocalization::SetPreviewLanguage(this->GetParam());
        this->Step(3);
    }
    void TearDown() override {
        Base::TearDown();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    PixelBox Box(const Engine::Component& component) const {
        return TestSupport::ScreenBox(*component.template GetComponent<RectTransform>(), H);
    }
    Screenshot Take(const std::string& name) {
        return Screenshot{W, H, this->Shoot(name + "-" + this->GetParam()).Pixels};
    }

    // Opens the prompt and lets its opening end; `then` runs once it takes input.
    Screenshot Show(Windows::GardenPromptWindow& window, const std::string& name,
                    const std::function<void()>& then = {}) {
        controller_->Open(static_cast<Windows::IWindow*>(&window));
        this->Step(40);
        EXPECT_TRUE(window.AcceptsInput()) << name;
        if (then) then();
        this->Step(2);
        return Take(name);
    }

    void Check(const Screenshot& garden, const Screenshot& shot, Windows::GardenPromptWindow& window,
               const std::string& name) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(window.IsOpen());
        Engine::GameObject& panel = window.Content->GetGameObject();

        // The panel inside the safe area.
        const PixelBox frame = Box(*window.Content);
        EXPECT_GE(frame.Left, Notch - 1);
        EXPECT_LE(frame.Right(), W - Notch + 1);
        EXPECT_GE(frame.Top, -1);
        EXPECT_LE(frame.Bottom(), H + 1);

        // Every label shown is drawn in full.
        int labels = 0;
        for (Engine::UI::TextLabel* label : panel.GetComponentsInChildren<Engine::UI::TextLabel>()) {
            if (label->DisplayedText().empty()) continue;
            SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
            EXPECT_FALSE(label->IsTextTruncated());
            // The theme's button text is small and light on a mid blue, as in the settings window.
            const bool onButton = label->GetComponentInParent<Engine::UI::Button>() != nullptr;
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), onButton ? 2.5f : 3.0f));
            const PixelBox text = Box(*label);
            EXPECT_GE(text.Left, frame.Left) << "inside its panel";
            EXPECT_LE(text.Right(), frame.Right()) << "inside its panel";
            ++labels;
        }
        EXPECT_GE(labels, 3) << "a title, a text and a button";

        // The theme's buttons: rounded, lit from above; the stars drawn in their colours.
        for (Engine::UI::Button* button : panel.GetComponentsInChildren<Engine::UI::Button>()) {
            SCOPED_TRACE(button->GetGameObject().Name());
            const PixelBox box = Box(*button);
            if (button->GetGameObject().Name().rfind("Star", 0) == 0) {
                EXPECT_TRUE(TestSupport::IconReads(shot, box));
                continue;
            }
            EXPECT_TRUE(TestSupport::CornersShowBackdrop(shot, box));
            EXPECT_TRUE(TestSupport::TopLighterThanBottom(shot, box));
        }

        // The whole screen is dimmed alike, beyond the window's fitted layout as within it.
        const auto dimmed = [&](float from, float to) {
            const PixelBox band{static_cast<int>(W * from), H * 3 / 10, static_cast<int>(W * (to - from)), H * 4 / 10};
            return TestSupport::Luma(TestSupport::MeanColor(shot, band, 0, 1, 0)) /
                   std::max(0.01f, TestSupport::Luma(TestSupport::MeanColor(garden, band, 0, 1, 0)));
        };
        EXPECT_LT(dimmed(0.01f, 0.06f), dimmed(0.14f, 0.19f) + 0.08f) << "the left edge";
        EXPECT_LT(dimmed(0.94f, 0.99f), dimmed(0.81f, 0.86f) + 0.08f) << "the right edge";
        EXPECT_LT(dimmed(0.14f, 0.19f), 0.8f) << "the garden behind is darkened";

        // The notch strips show exactly what they show without the panel.
        if (Notch > 0) {
            panel.SetActive(false);
            this->host_->Step(0.0f);
            const Screenshot bare = Take(name + "-bare");
            panel.SetActive(true);
            this->host_->Step(0.0f);
            int different = 0;
            for (int y = 0; y < H; y += 2)
                for (int x : {0, Notch / 2, Notch - 1, W - Notch, W - 1})
                    different += glm::length(shot.At(x, y) - bare.At(x, y)) > 0.02f ? 1 : 0;
            EXPECT_EQ(different, 0);
        }
    }

    void ShootEveryPrompt() {
        Engine::CaptureLogScope log;
        const Screenshot garden = Take("garden");
        auto* goal = this->scene_->template FindFirst<Windows::GardenGoalWindow>(true);
        auto* shovel = this->scene_->template FindFirst<Windows::ShovelIntroWindow>(true);
        auto* rating = this->scene_->template FindFirst<Windows::GardenRatingWindow>(true);
        auto* community = this->scene_->template FindFirst<Windows::CommunityChannelWindow>(true);
        ASSERT_TRUE(goal && shovel && rating && community);

        Check(garden, Show(*goal, "goal"), *goal, "goal");
        Check(garden, Show(*shovel, "shovel"), *shovel, "shovel");
        Check(garden, Show(*rating, "rating"), *rating, "rating");
        Check(garden, Show(*rating, "rating-email", [&] { rating->Stars[2]->Press(); }), *rating, "rating-email");
        ASSERT_TRUE(rating->EmailPage->ActiveSelf());
        Check(garden, Show(*rating, "rating-store", [&] { rating->Stars[4]->Press(); }), *rating, "rating-store");
        ASSERT_TRUE(rating->StorePage->ActiveSelf());
        Check(garden, Show(*community, "community"), *community, "community");
        EXPECT_FALSE(log.Contains("has no glyph"));
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, ""));
        EXPECT_FALSE(log.Contains(Engine::LogLevel::Exception, ""));
    }

    Windows::WindowsController* controller_ = nullptr;
};

using PromptScreens720 = PromptScreens<1280, 720, 0>;
using PromptScreensNotched = PromptScreens<2400, 1080, 96>;

TEST_P(PromptScreens720, EveryPromptReadsInsideTheScreen) { ShootEveryPrompt(); }
TEST_P(PromptScreensNotched, EveryPromptReadsInsideTheSafeArea) { ShootEveryPrompt(); }

INSTANTIATE_TEST_SUITE_P(Languages, PromptScreens720, ::testing::Values("ru", "en", "zh"));
INSTANTIATE_TEST_SUITE_P(Languages, PromptScreensNotched, ::testing::Values("ru", "en", "zh"));

} // namespace
