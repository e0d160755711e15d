// Renders the settings window in the Gameplay scene under a private Xvfb, at 1280 x 720 and
// at 2400 x 1080 with a notch, in Russian, English and Chinese: opened from the HUD, from the
// main menu and with the advert privacy row, and checks what the player reads and sees.
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Engine/Ads/ScriptedAdsSdk.h"
#include "Engine/Core/Log.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Controls/Slider.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Settings/IGameSettingsService.h"
#include "Runtime/AnalyticsIntegration/AdsConfig.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Runtime/UI/Windows/SettingsWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Engine::UI::RectTransform;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Windows::GardenMainMenu;
using Runtime::UI::Windows::SettingsWindow;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

// Check uses the enumerator's value as an index into its ways array, so the two must keep the same
// order.
enum class Way { Hud, Menu, Privacy };

// NotchLeft is the strip in pixels that the left edge of the screen loses: 2400 with 110 gives a
// safe area from x = 110 that is 2290 wide, and 0 leaves the whole screen. The base depends on the
// template arguments, so its members are reached through this->.
template <int W, int H, int NotchLeft>
class SettingsScreens
    : public TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<std::tuple<const char*, Way>>> {
protected:
    using Base = TestSupport::GameplayScreenTest<W, H, ::testing::TestWithParam<std::tuple<const char*, Way>>>;

    void SetUp() override {
        Base::SetUp();
        // A skip or fatal failure inside the base only returns from the base's SetUp, so it is
        // checked again here before scene_ is used.
        if (this->IsSkipped() || this->HasFatalFailure()) return;
        Engine::Screen::SetSafeArea({static_cast<float>(NotchLeft), 0, static_cast<float>(W - NotchLeft), H});
        window_ = this->scene_->template FindFirst<SettingsWindow>(true);
        ASSERT_NE(window_, nullptr);
        settings_ = &this->scene_->Container()->template Resolve<Infrastructure::Services::Settings::IGameSettingsService>();
        // The language is set by a static call and outlives the fixture. It is chosen before Check
        // opens the window, and TearDown puts Russian back for the tests that follow.
        GameLocalization::SetPreviewLanguage(std::get<0>(this->GetParam()));
    }
    // Check changes state that is shared by the whole process. Without these resets the ads
    // runtime and the menu flag of one case would carry over into the next.
    void TearDown() override {
        Runtime::AnalyticsIntegration::AdsRuntime::ResetStatics();
        GardenMainMenu::ReturnFromSettings = false;
        Base::TearDown();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    // The box is in picture pixels counted from the top, so it can be used directly with shot.At,
    // and a larger Top means lower on the screen.
    PixelBox Box(const Engine::Component& component) const {
        return TestSupport::ScreenBox(*component.template GetComponent<RectTransform>(), H);
    }
    // The path is relative to the window, and the object it names must exist and carry a
    // RectTransform.
    RectTransform& Child(const std::string& path) const {
        return *window_->GetTransform().Find(path)->GetGameObject().template GetComponent<RectTransform>();
    }

    // Fill-like pixels run from the track's left to the handle and track-like ones from the
    // handle to the right end; the handle's centre marks the value's share of the track.
    void ExpectSliderAt(const Screenshot& shot, Engine::UI::Slider& slider) {
        SCOPED_TRACE(slider.GetGameObject().Name());
        const PixelBox track = Box(*slider.GetTransform().Find("Background")->GetGameObject().template GetComponent<RectTransform>());
        const PixelBox handle = Box(*slider.HandleRect());
        const int y = track.Top + track.Height / 2;
        // Both reference colours come from the picture itself, halfway along each side of the
        // handle. With a track from 100 to 500 and a handle from 200 to 240 they are read at x =
        // 150 and x = 370. The handle must therefore stand clear of both ends.
        const glm::vec3 fill = shot.At((track.Left + handle.Left) / 2, y);
        const glm::vec3 empty = shot.At((handle.Right() + track.Right()) / 2, y);
        // The count below sorts pixels by the nearer of the two colours, which would mean nothing
        // if they were almost equal, so the check stops here.
        ASSERT_GT(glm::length(fill - empty), 0.1f) << "fill and track look alike";
        int wrong = 0;
        int all = 0;
        // Ten pixels at each end are left out, and so is the handle with two pixels around it, so
        // that edge shading is not counted as a wrong colour.
        for (int x = track.Left + 10; x < track.Right() - 10; ++x) {
            if (x >= handle.Left - 2 && x <= handle.Right() + 2) continue;
            const glm::vec3 c = shot.At(x, y);
            const bool looksFilled = glm::length(c - fill) < glm::length(c - empty);
            // A pixel is wrong when its colour and its side of the handle disagree: filled on the
            // right, or empty on the left.
            wrong += looksFilled != (x < handle.Left) ? 1 : 0;
            ++all;
        }
        // Two percent may be wrong, rounded down: 380 counted pixels allow 7, and fewer than 50
        // allow none.
        EXPECT_LE(wrong, all / 50);
        // A handle at 200, 40 wide, on a track at 100, 400 wide, has its centre at 220 and gives
        // (220 - 100) / 400 = 0.3. The tolerance of 0.02 is then 8 pixels.
        const float share = (static_cast<float>(handle.Left) + static_cast<float>(handle.Width) * 0.5f -
                             static_cast<float>(track.Left)) /
                            static_cast<float>(track.Width);
        EXPECT_NEAR(share, slider.NormalizedValue(), 0.02f);
    }

    // The ads runtime and the menu flag are set up before the window opens, the settings change
    // while it is open, and three frames pass before the single picture. Every later check
    // compares that picture with the layout as it stood when it was taken.
    void Check() {
        const Way way = std::get<1>(this->GetParam());
        Engine::CaptureLogScope log;
        auto* controller = this->scene_->template FindFirst<Runtime::UI::Windows::WindowsController>(true);
        if (way == Way::Privacy) {
            // The real runtime over the scripted SDK, its consent manager asking for privacy options.
            auto config = std::make_shared<Runtime::AnalyticsIntegration::AdsConfig>();
            config->AndroidAppKey = "test-key";
            auto& ads = this->host_->Scenes().PersistentScene().CreateGameObject("Ads").template AddComponent<
                Runtime::AnalyticsIntegration::AdsRuntime>();
            // The factory hands out the address of the fixture's own sdk_, which lives until after
            // TearDown has reset the runtime.
            ads.Initialize(config, {&this->host_->Scenes(), nullptr, [this] { return &sdk_; }, nullptr});
            ads.SetPrivacyOptionsRequired(true);
        }
        // Assigned for each way, not only for Menu, so a case never depends on what the flag held
        // before.
        GardenMainMenu::ReturnFromSettings = way == Way::Menu;
        controller->template Open<SettingsWindow>();
        // The slider values differ from one another, so the handles do not all stand at the same
        // share. ExpectSliderAt compares the picture with each slider's own value, not with these
        // numbers.
        settings_->SetMasterVolume(0.3f);
        settings_->SetEffectsVolume(0.6f);
        settings_->SetAmbienceVolume(0.8f);
        settings_->SetMusicVolume(0.45f);
        settings_->SetLookSensitivity(1.5f);
        settings_->SetQualityLevel(1);
        this->Step(3);
        const char* ways[] = {"hud", "menu", "privacy"};
        // The name tells the cases apart, for example settings-menu-ru.
        const auto picture = this->Shoot(std::string("settings-") + ways[static_cast<int>(way)] + "-" +
                                         std::get<0>(this->GetParam()));
        const Screenshot shot{W, H, picture.Pixels};

        // Inside the safe area.
        const PixelBox frame = Box(Child("GardenFrame"));
        // One pixel of slack on each side absorbs rounding; with the 110 pixel notch the frame may
        // start at 109.
        EXPECT_GE(frame.Left, NotchLeft - 1);
        EXPECT_LE(frame.Right(), W + 1);
        EXPECT_GE(frame.Top, -1);
        EXPECT_LE(frame.Bottom(), H + 1);

        // Every label shown is drawn in full.
        for (Engine::UI::TextLabel* label : window_->GetGameObject().template GetComponentsInChildren<Engine::UI::TextLabel>()) {
            // An empty label has no glyphs whose contrast could be measured.
            if (label->DisplayedText().empty()) continue;
            SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
            EXPECT_FALSE(label->IsTextTruncated());
            EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 2.5f));
        }
        EXPECT_FALSE(log.Contains("has no glyph"));

        // The chosen quality wears the selected accent, the others the plain surface.
        const auto mean = [&](Engine::UI::Button* button) { return TestSupport::MeanColor(shot, Box(*button), 0.15f, 0.3f); };
        const Engine::UI::Color selected = Runtime::UI::Theme::FlatNavyUiTheme::AccentSelected();
        // The button's art shades the tint, so the hue is compared, not the brightness.
        const auto hue = [](glm::vec3 c) { return glm::normalize(c + glm::vec3(1e-4f)); };
        const glm::vec3 accent{selected.r, selected.g, selected.b};
        EXPECT_LT(glm::length(hue(mean(window_->mediumQualityButton)) - hue(accent)), 0.05f);
        EXPECT_GT(glm::length(hue(mean(window_->lowQualityButton)) - hue(accent)), 0.06f);
        // Here the raw colours are compared, so brightness counts too: the two buttons must look
        // different to the player.
        EXPECT_GT(glm::length(mean(window_->lowQualityButton) - mean(window_->mediumQualityButton)), 0.05f);

        for (Engine::UI::Slider* slider : {window_->masterVolumeSlider, window_->effectsVolumeSlider,
                                           window_->ambienceVolumeSlider, window_->musicVolumeSlider,
                                           window_->lookSensitivitySlider})
            ExpectSliderAt(shot, *slider);

        EXPECT_TRUE(TestSupport::IconReads(shot, Box(Child("CommunityButton/CommunityIcon"))));
        EXPECT_EQ(window_->mainMenuButton->GetGameObject().ActiveSelf(), way != Way::Menu);
        EXPECT_EQ(window_->adPreferencesButton->GetGameObject().ActiveSelf(), way == Way::Privacy);
        if (way == Way::Privacy) {
            const PixelBox privacy = Box(*window_->adPreferencesButton);
            // Top grows downwards, so the privacy row has to start at or under the close button's
            // lower edge.
            EXPECT_GE(privacy.Top, Box(*window_->closeButton).Bottom()) << "below the bottom row";
            EXPECT_LE(privacy.Bottom(), frame.Bottom()) << "inside the frame";
        }
    }

    Engine::Ads::ScriptedAdsSdk sdk_;
    SettingsWindow* window_ = nullptr;
    Infrastructure::Services::Settings::IGameSettingsService* settings_ = nullptr;
};

using SettingsScreens720 = SettingsScreens<1280, 720, 0>;
using SettingsScreensNotched = SettingsScreens<2400, 1080, 110>;

TEST_P(SettingsScreens720, ReadsInsideTheScreen) { Check(); }
TEST_P(SettingsScreensNotched, ReadsInsideTheSafeArea) { Check(); }

// Three languages by three ways make nine cases for each screen size.
const auto Cases = ::testing::Combine(::testing::Values("ru", "en", "zh"),
                                      ::testing::Values(Way::Hud, Way::Menu, Way::Privacy));
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreens720, Cases);
INSTANTIATE_TEST_SUITE_P(Languages, SettingsScreensNotched, Cases);

} // namespace
