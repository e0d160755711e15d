// Renders the main menu and its new-game confirmation under a private Xvfb in Russian,
// English and Chinese, and checks that every button carries drawn, untruncated text.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::UI::Windows::GardenMainMenu;

// Fixture for one language per run: the test parameter is the language code, and the base class
// supplies the 1280x720 screen, the scene and the stepping. The menu is looked up once in SetUp
// and used by the test through menu_.
class MainMenuScreenshots : public TestSupport::GameplayScreenTest<1280, 720, ::testing::TestWithParam<const char*>> {
protected:
    // Set in the constructor because gtest runs it before SetUp, so the flag already holds when
    // the base class prepares the screen.
    MainMenuScreenshots() { EntersPlay = false; }

    void SetUp() override {
        GameplayScreenTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function. Without this
        // check the code below would go on to use a scene that may never have been opened.
        if (IsSkipped() || HasFatalFailure()) return;
        menu_ = scene_->FindFirst<GardenMainMenu>(true);
        ASSERT_NE(menu_, nullptr);
        GameLocalization::SetPreviewLanguage(GetParam());
        // Frames run after the language switch so that the labels are updated before anything is
        // measured.
        Step(3);
    }
    void TearDown() override {
        GameplayScreenTest::TearDown();
        // The preview language is static, so the last parameter would otherwise carry over into
        // later tests.
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
    }

    // Adds the language to the picture's name, for example "menu-ru", so that the runs don't
    // overwrite each other's files.
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        return GameplayScreenTest::Shoot(name + "-" + GetParam()).Pixels;
    }

    // Share of light text pixels inside a control's rectangle on the screen.
    static float TextShare(const std::vector<std::uint8_t>& pixels, const Engine::GameObject& control) {
        // Corner 0 serves as the lower left and corner 2 as the upper right. Clamping keeps a
        // control that is partly off screen from indexing outside the picture.
        const auto corners = control.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        const int left = std::clamp(static_cast<int>(corners[0].x), 0, Width - 1);
        const int right = std::clamp(static_cast<int>(corners[2].x), 0, Width - 1);
        const int bottom = std::clamp(static_cast<int>(corners[0].y), 0, Height - 1);
        const int top = std::clamp(static_cast<int>(corners[2].y), 0, Height - 1);
        int light = 0;
        int all = 0;
        for (int y = bottom; y < top; ++y) {
            // Example for y = 0 and x = 10: the row is 719, so the pixel starts at byte (719 *
            // 1280 + 10) * 4 = 3681320.
            for (int x = left; x < right; ++x) {
                // Overlay coordinates run up from the bottom; the picture's rows run down.
                const std::size_t i = (static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 4u;
                // A pixel counts as text when red, green and blue are all above 200; the fourth
                // byte is ignored.
                const bool text = pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
                light += text ? 1 : 0;
                ++all;
            }
        }
        // An empty rectangle gives 0 instead of a division by zero, and 0 then fails the caller's
        // minimum.
        return all ? static_cast<float>(light) / static_cast<float>(all) : 0.0f;
    }

    // A failed ASSERT leaves only this helper: the remaining buttons are skipped, but the calling
    // test goes on.
    void ExpectReadable(const std::vector<std::uint8_t>& pixels, std::initializer_list<Engine::UI::Button*> buttons) {
        for (Engine::UI::Button* button : buttons) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->GetGameObject().Name());
            auto* label = button->GetComponentInChildren<Engine::UI::TextLabel>(true);
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->IsTextTruncated()) << label->DisplayedText();
            // The share is small because glyphs are thin: a button of 200x50 pixels has 10000, so
            // it needs more than 5 light ones.
            EXPECT_GT(TextShare(pixels, button->GetGameObject()), 0.0005f) << "text drawn in the button";
        }
    }

    GardenMainMenu* menu_ = nullptr;
};

TEST_P(MainMenuScreenshots, EveryButtonOfTheMenuAndTheConfirmationReads) {
    // Captures from before the first picture, so the glyph check at the end covers both the menu
    // and the confirmation.
    Engine::CaptureLogScope log;
    Step(2);
    const auto menu = Shoot("menu");
    ExpectReadable(menu, {menu_->ContinueButton, menu_->SettingsButton, menu_->CommunityButton});
    // The title card: the menu's line painted on the wooden name sign.
    const TestSupport::Screenshot card{Width, Height, menu};
    ASSERT_NE(menu_->ProgressText, nullptr);
    // The sign is found by its object name; renaming it in the content makes the next assertion
    // fail.
    Engine::Transform* sign = menu_->GetGameObject().GetTransform().Find("Title Sign");
    ASSERT_NE(sign, nullptr);
    const TestSupport::PixelBox signBox = TestSupport::ScreenBox(*sign->GetGameObject().GetComponent<Engine::UI::RectTransform>(), Height);
    const glm::vec3 wood = TestSupport::MeanColor(card, signBox, 0.15f, 0.3f, 0.1f);
    EXPECT_GT(wood.r, wood.g + 0.08f) << "warm wood";
    EXPECT_GT(wood.g, wood.b);
    // Insets the box to leave out the sign's border: an eighth at each side and a fifth above and
    // below. A sign of 400x100 pixels gives a box of 300x60 that starts 50 to the right and 20
    // down.
    const TestSupport::PixelBox textBox{signBox.Left + signBox.Width / 8, signBox.Top + signBox.Height / 5,
                                        signBox.Width * 3 / 4, signBox.Height * 3 / 5};
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(card, textBox, 3.0f)) << menu_->ProgressText->DisplayedText();

    // Shown directly rather than through a button, so this checks only how the confirmation looks,
    // not how a player reaches it.
    menu_->Confirmation->SetActive(true);
    Step(2);
    const auto confirmation = Shoot("confirmation");
    ExpectReadable(confirmation, {menu_->ConfirmButton, menu_->CancelButton});
    EXPECT_FALSE(log.Contains("has no glyph"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuScreenshots, ::testing::Values("ru", "en", "zh"));

} // namespace
