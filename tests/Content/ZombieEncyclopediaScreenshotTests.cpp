// Renders the zombie encyclopedia with met and unmet zombies under a private Xvfb in Russian,
// English and Chinese, and checks the picture: texts drawn, met portraits in colour, unmet ones
// grey, the note's paper tilted by its entry's angle.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Enemy/Encyclopedia/ZombieCatalogConfig.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieCatalogCell.h"
#include "Runtime/UI/ZombieEncyclopedia/ZombieEncyclopediaWindow.h"
#include "Support/EnterGameplay.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Runtime::Localization::GameLocalization;
using Runtime::UI::ZombieEncyclopedia::ZombieCatalogCell;
using Runtime::UI::ZombieEncyclopedia::ZombieEncyclopediaWindow;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

constexpr int Width = 1280;
constexpr int Height = 720;

class EncyclopediaScreenshots : public ::testing::TestWithParam<const char*> {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::OpenGameScreen(Width, Height, dataFolder_, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        TestSupport::EnterGameplay(*scene_);
        GameLocalization::SetPreviewLanguage(GetParam());
        Step(3);
    }
    void TearDown() override {
        rig_.reset();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    template <class T> T& Resolve() { return scene_->Container()->Resolve<T>(); }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    Screenshot Shoot(const std::string& name) {
        Step(2);
        rig_->Host().Step(0.2f);
        rig_->Renderer().Render();
        Screenshot shot{Width, Height, rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        const auto folder =
            std::filesystem::temp_directory_path() / ("garden-encyclopedia-shots-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + "-" + GetParam() + ".png")).string());
        return shot;
    }
    static PixelBox Box(const Engine::Component& element) {
        return TestSupport::ScreenBox(*element.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    static PixelBox Square(const Engine::Component& image) {
        const PixelBox box = Box(image);
        const int side = std::min(box.Width, box.Height);
        return {box.Left + (box.Width - side) / 2, box.Top + (box.Height - side) / 2, side, side};
    }
    static void ExpectTextDrawn(const Screenshot& shot, Engine::UI::TextLabel* label) {
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->IsTextTruncated());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
    }
    // The paper's top edge, read at two columns: its slope in degrees, counter-clockwise positive.
    static float TopEdgeAngle(const Screenshot& shot, const PixelBox& paper) {
        const int margin = 40;
        const int left = paper.Left + paper.Width / 4;
        const int right = paper.Left + paper.Width * 3 / 4;
        const auto top = [&](int x) {
            for (int y = std::max(0, paper.Top - margin); y < paper.Bottom(); ++y)
                if (TestSupport::Luma(shot.At(x, y)) > 0.75f) return y;
            return -1;
        };
        const int yLeft = top(left);
        const int yRight = top(right);
        EXPECT_GE(yLeft, 0);
        EXPECT_GE(yRight, 0);
        return static_cast<float>(std::atan2(yLeft - yRight, right - left) * 180.0 / 3.14159265358979);
    }
    ZombieCatalogCell* Card(ZombieEncyclopediaWindow& window, int slot) {
        for (ZombieCatalogCell* cell : window.Cells())
            if (cell->GetGameObject().ActiveSelf() && cell->Index() == slot) return cell;
        return nullptr;
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-encyclopedia-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
};

TEST_P(EncyclopediaScreenshots, MetAndUnmetZombies) {
    Engine::CaptureLogScope log;
    auto& discovery = Resolve<Runtime::Enemy::Encyclopedia::ZombieDiscoveryService>();
    for (const char* id : {"basic", "cone", "crawler"}) discovery.Discover(id);
    auto& window = *scene_->FindFirst<ZombieEncyclopediaWindow>(true);
    ASSERT_NE(window.Catalog, nullptr) << "the catalogue asset is loaded";
    Resolve<Runtime::UI::Windows::WindowsController>().Open<ZombieEncyclopediaWindow>();
    ASSERT_TRUE(window.IsOpen());
    window.SelectEntry(1);

    const Screenshot shot = Shoot("encyclopedia");
    for (auto* label : {window.Progress, window.NameText, window.HealthText, window.SpeedText, window.IntervalText,
                        window.NoteText, Card(window, 0)->Caption, Card(window, 2)->Caption}) {
        ExpectTextDrawn(shot, label);
    }
    for (int slot : {0, 1, 4}) {
        SCOPED_TRACE(slot);
        ASSERT_NE(Card(window, slot), nullptr);
        EXPECT_TRUE(TestSupport::IconReads(shot, Square(*Card(window, slot)->Portrait))) << "a met zombie in colour";
    }
    for (int slot : {2, 3, 7}) {
        SCOPED_TRACE(slot);
        ZombieCatalogCell* card = Card(window, slot);
        ASSERT_NE(card, nullptr);
        ASSERT_NE(card->UnknownPortrait, nullptr);
        const glm::vec3 mean = TestSupport::MeanColor(shot, Square(*card->UnknownPortrait), 0.1f, 0.9f, 0.1f);
        EXPECT_LT(std::max({mean.r, mean.g, mean.b}) - std::min({mean.r, mean.g, mean.b}), 0.04f)
            << "unmet ones are grey";
    }
    const float angle = window.Catalog->Entries[1].NoteAngle;
    EXPECT_NE(angle, 0.0f);
    EXPECT_NEAR(TopEdgeAngle(shot, Box(*window.NotePaper)), angle, 0.5f) << "the paper tilted by its angle";
    EXPECT_FALSE(log.Contains("has no glyph"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Error, ""));

    // An unmet zombie's details: the silhouette and the hint instead of the stats.
    window.SelectEntry(2);
    const Screenshot unknown = Shoot("encyclopedia-unknown");
    EXPECT_TRUE(window.UnknownHint->ActiveSelf());
    ExpectTextDrawn(unknown, window.UnknownHint->GetComponent<Engine::UI::TextLabel>());
    EXPECT_FALSE(window.Illustration->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Languages, EncyclopediaScreenshots, ::testing::Values("ru", "en", "zh"),
                         [](const auto& shown) { return std::string(shown.param); });

} // namespace
