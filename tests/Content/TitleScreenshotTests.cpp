// The Init scene under a private Xvfb, at 1280 x 720 and at 2400 x 1080: the loading
// curtain's night with its bar, then the title screen it fades to. Checked by pixels.
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "Content/GameContent.h"
#include "Content/Scenes/InitScene.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using TestSupport::PixelBox;
using TestSupport::Screenshot;

struct ScreenSize {
    int Width;
    int Height;
};

// Colour families the checks tell apart.
bool Blue(const glm::vec3& c) { return c.b > c.r + 0.15f && c.b > c.g; }
// Green must lead both other channels by a margin, so greys fail. The loading bar's fill is
// recognised by this test too.
bool Grass(const glm::vec3& c) { return c.g > c.r + 0.1f && c.g > c.b + 0.1f; }
bool Sunny(const glm::vec3& c) { return c.r > 0.85f && c.g > 0.6f && c.b < 0.55f; }
// Needs red over green over blue, and enough red to leave out near-black. The families overlap:
// (1.0, 0.8, 0.3) is both Sunny and Wood, so each check also limits the region it looks at.
bool Wood(const glm::vec3& c) { return c.r > c.g + 0.08f && c.g > c.b + 0.04f && c.r > 0.3f; }

class TitleScreenshots : public ::testing::TestWithParam<ScreenSize> {
protected:
    // One display serves both screen sizes, so it must be at least as large as the widest and the
    // tallest of them. If it cannot start, the error text is kept and each test skips in SetUp.
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, 2560, 1440);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        screen_ = GetParam();
        std::string error;
        rig_ = TestSupport::OpenGameScreen(screen_.Width, screen_.Height, data_, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Scenes().LoadScene("Init");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        ASSERT_EQ(scene_->Name(), "Init");
    }
    // The rig goes first, so the game is gone before its hooks are reset and its data folder is
    // deleted. This also runs after a skipped SetUp, when rig_ is still null.
    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(data_);
    }

    // Time is rounded up to whole frames: 0.11 seconds gives seven steps.
    void Step(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    Screenshot Shoot(const std::string& name) {
        // The pixels are read before the swap, because a back buffer's content is undefined after
        // it.
        rig_->Renderer().Render();
        Screenshot shot{screen_.Width, screen_.Height, rig_->Renderer().ReadPixels(screen_.Width, screen_.Height)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-title-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        // Gives names such as night-1280.png. TearDown removes only the data folder, so the
        // pictures stay for inspection.
        shot.Save((folder / (name + "-" + std::to_string(screen_.Width) + ".png")).string());
        return shot;
    }
    // Share of the pixels in a part of the screen (fractions, from the top) that pass a test.
    template <class Test>
    float Share(const Screenshot& shot, float left, float right, float top, float bottom, Test test) const {
        // Every second pixel in both directions is tested, a quarter of the region. On 1280 x 720
        // the lowest quarter of the screen is 90 rows of 640 samples. An empty region gives 0,
        // which fails the checks that ask for more than a share.
        int hits = 0, all = 0;
        for (int y = static_cast<int>(top * screen_.Height); y < static_cast<int>(bottom * screen_.Height); y += 2) {
            for (int x = static_cast<int>(left * screen_.Width); x < static_cast<int>(right * screen_.Width); x += 2) {
                hits += test(shot.At(x, y)) ? 1 : 0;
                ++all;
            }
        }
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    template <class Test>
    float Share(const Screenshot& shot, const PixelBox& box, Test test) const {
        // The box is turned into fractions, which the other overload multiplies back into pixels;
        // truncation there can move an edge by one pixel.
        const float w = static_cast<float>(screen_.Width), h = static_cast<float>(screen_.Height);
        return Share(shot, box.Left / w, box.Right() / w, box.Top / h, box.Bottom() / h, test);
    }
    PixelBox Box(const std::string& path) const {
        // The path is tried under every root, and the last match wins. A missing object fails the
        // test but returns an empty box, so the remaining checks still run.
        Engine::GameObject* object = nullptr;
        for (Engine::GameObject* root : scene_->RootGameObjects()) {
            if (Engine::Transform* found = root->GetTransform().Find(path)) object = &found->GetGameObject();
        }
        EXPECT_NE(object, nullptr) << path;
        return object ? TestSupport::ScreenBox(*object->GetComponent<Engine::UI::RectTransform>(), screen_.Height)
                      : PixelBox{};
    }
    // Along the bar's middle row, the share of green fill.
    static float FillShare(const Screenshot& shot, const PixelBox& bar) {
        // The bar's wooden frame lies within the same box, so even a full bar can read below 1.
        // The divisor is at least 1, which covers an empty box from a failed lookup.
        int filled = 0;
        const int y = bar.Top + bar.Height / 2;
        for (int x = bar.Left; x < bar.Right(); ++x) filled += Grass(shot.At(x, y)) ? 1 : 0;
        return static_cast<float>(filled) / static_cast<float>(std::max(1, bar.Width));
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    // The process id keeps test processes that run at the same time out of each other's folders.
    std::filesystem::path data_ = std::filesystem::temp_directory_path() / ("garden-title-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    ScreenSize screen_{};
    // Owned by the host, and usable only until the curtain hands over to the next scene.
    Engine::Scene* scene_ = nullptr;
};

TEST_P(TitleScreenshots, TheCurtainsNightFadesToTheTitleOverTheGarden) {
    Engine::CaptureLogScope log;
    // Just after start: the night, darker at the top, and the empty bar in its wooden frame.
    Step(0.1f);
    const Screenshot night = Shoot("night");
    // Measured once and used again for the second picture, so the bar is expected to keep its
    // place during the fade.
    const PixelBox bar = Box("Loading Bar");
    EXPECT_LT(TestSupport::Luma(TestSupport::MeanColor(night, {0, 0, screen_.Width, screen_.Height / 3})), 0.15f);
    EXPECT_GT(Share(night, bar, Wood), 0.15f) << "the bar's frame";
    EXPECT_LT(FillShare(night, bar), 0.1f);

    // Near the end of the fade: the garden morning, the name on its sign, the bar nearly full.
    Step(2.7f);
    ASSERT_EQ(rig_->Host().Scenes().ActiveScene(), scene_) << "still the Init scene";
    const Screenshot title = Shoot("title");
    // Only the left 60 percent is sampled, which leaves out the sun checked further right.
    EXPECT_GT(Share(title, 0.0f, 0.6f, 0.0f, 0.3f, Blue), 0.6f) << "sky above";
    EXPECT_GT(Share(title, 0.0f, 1.0f, 0.75f, 1.0f, Grass), 0.5f) << "meadow below";
    EXPECT_GT(Share(title, 0.78f, 0.94f, 0.1f, 0.3f, Sunny), 0.1f) << "the sun";
    // Blue is not tested, so white and cream pickets both pass; the band ends just above the
    // meadow's region.
    EXPECT_GT(Share(title, 0.0f, 1.0f, 0.62f, 0.74f, [](const glm::vec3& c) { return c.r > 0.85f && c.g > 0.8f; }),
              0.05f)
        << "the fence's pale pickets";
    EXPECT_GT(Share(title, Box("Title Sign"), Wood), 0.4f) << "the wooden sign";
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(title, Box("Title"), 3.0f)) << "the game's name reads on the sign";
    EXPECT_GT(FillShare(title, bar), 0.7f);

    // The exact name is kept.
    Engine::Transform* name = nullptr;
    // Unlike Box, this keeps the first match among the roots.
    for (Engine::GameObject* root : scene_->RootGameObjects()) {
        if (!name) name = root->GetTransform().Find("Title");
    }
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetGameObject().GetComponent<Engine::UI::TextLabel>()->Text(), Content::GameTitle);
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Exception, ""));
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleScreenshots,
                         ::testing::Values(ScreenSize{1280, 720}, ScreenSize{2400, 1080}));

} // namespace
