// Renders the main menu and its new-game confirmation under a private Xvfb in Russian,
// English and Chinese, and checks that every button carries drawn, untruncated text.
#include <algorithm>
#include <array>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/GardenMainMenu.h"
#include "Support/ScreenRig.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::UI::Windows::GardenMainMenu;

constexpr int Width = 1280;
constexpr int Height = 720;

class MainMenuScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = dataFolder_.string();
        options.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, options, error);
        ASSERT_TRUE(rig_) << error;
        Content::RegisterGameContent(rig_->Host());
        Engine::Host::RunLoadHooks();
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        menu_ = scene_->FindFirst<GardenMainMenu>(true);
        ASSERT_NE(menu_, nullptr);
        GameLocalization::SetPreviewLanguage(GetParam());
        Step(3);
    }
    void TearDown() override {
        rig_.reset();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    std::vector<std::uint8_t> Shoot(const std::string& name) {
        rig_->Renderer().Render();
        auto pixels = rig_->Renderer().ReadPixels(Width, Height);
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-menu-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + "-" + GetParam() + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        return pixels;
    }

    // Share of light text pixels inside a control's rectangle on the screen.
    static float TextShare(const std::vector<std::uint8_t>& pixels, const Engine::GameObject& control) {
        const auto corners = control.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        const int left = std::clamp(static_cast<int>(corners[0].x), 0, Width - 1);
        const int right = std::clamp(static_cast<int>(corners[2].x), 0, Width - 1);
        const int bottom = std::clamp(static_cast<int>(corners[0].y), 0, Height - 1);
        const int top = std::clamp(static_cast<int>(corners[2].y), 0, Height - 1);
        int light = 0;
        int all = 0;
        for (int y = bottom; y < top; ++y) {
            for (int x = left; x < right; ++x) {
                // Overlay coordinates run up from the bottom; the picture's rows run down.
                const std::size_t i = (static_cast<std::size_t>(Height - 1 - y) * Width + static_cast<std::size_t>(x)) * 4u;
                const bool text = pixels[i] > 200 && pixels[i + 1] > 200 && pixels[i + 2] > 200;
                light += text ? 1 : 0;
                ++all;
            }
        }
        return all ? static_cast<float>(light) / static_cast<float>(all) : 0.0f;
    }

    void ExpectReadable(const std::vector<std::uint8_t>& pixels, std::initializer_list<Engine::UI::Button*> buttons) {
        for (Engine::UI::Button* button : buttons) {
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(button->GetGameObject().Name());
            auto* label = button->GetComponentInChildren<Engine::UI::TextLabel>(true);
            ASSERT_NE(label, nullptr);
            EXPECT_FALSE(label->IsTextTruncated()) << label->DisplayedText();
            EXPECT_GT(TextShare(pixels, button->GetGameObject()), 0.0005f) << "text drawn in the button";
        }
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-menu-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
    GardenMainMenu* menu_ = nullptr;
};

TEST_P(MainMenuScreenshots, EveryButtonOfTheMenuAndTheConfirmationReads) {
    Engine::CaptureLogScope log;
    Step(2);
    const auto menu = Shoot("menu");
    ExpectReadable(menu, {menu_->ContinueButton, menu_->SettingsButton, menu_->CommunityButton});

    menu_->Confirmation->SetActive(true);
    Step(2);
    const auto confirmation = Shoot("confirmation");
    ExpectReadable(confirmation, {menu_->ConfirmButton, menu_->CancelButton});
    EXPECT_FALSE(log.Contains("has no glyph"));
}

INSTANTIATE_TEST_SUITE_P(Languages, MainMenuScreenshots, ::testing::Values("ru", "en", "zh"));

} // namespace
