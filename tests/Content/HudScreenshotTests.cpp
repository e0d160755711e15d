// The HUD under a private Xvfb, at 1280 x 720 and at 2400 x 1080 with a notch, in Russian,
// English and Chinese: during the first countdown, during a wave with the door damaged and
// a toast showing, and the lose window. Checked by pixels.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"
#include <glm/geometric.hpp>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Enemy/Simple/SimpleEnemy.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Notifications/GameplayNotificationView.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Panels/HotbarPanel.h"
#include "Runtime/UI/Panels/ProgressPanelTransition.h"
#include "Runtime/UI/Panels/QuestProgressPanel.h"
#include "Runtime/UI/Panels/TimeOfDayHud.h"
#include "Runtime/UI/Panels/WaveProgressPanel.h"
#include "Runtime/UI/Windows/LoseWindow.h"
#include "Runtime/UI/Windows/MainWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"

// The driver leak suppressions of this test executable live in GameplayScreenshotTests.cpp.

namespace {

using Engine::UI::RectTransform;
using Runtime::Localization::GameLocalization;
using TestSupport::PixelBox;
using TestSupport::Screenshot;

// Pixels taken off each side of a notched screen. SetUp and both notch checks read this one value,
// so the area set and the area checked cannot drift apart.
constexpr int NotchInset = 96;

struct ScreenSize {
    int Width;
    int Height;
    bool Notch;
};

RectTransform& RectOf(const Engine::Component& component) { return *component.GetComponent<RectTransform>(); }

// One display serves the whole suite, while each case opens its own rig, loads Gameplay and keeps
// raw pointers to the HUD parts. The body alternates Step, which moves game time on, with Shoot,
// which freezes a frame as pixels, and the Expect helpers compare that frame with boxes from the
// live layout. A box therefore has to be taken while the layout still matches the shot.
class HudScreenshots : public ::testing::TestWithParam<std::tuple<ScreenSize, const char*>> {
protected:
    static void SetUpTestSuite() {
        // Larger than both tested sizes, so one display can hold either window.
        display_ = Engine::XvfbDisplay::Start(displayError_, 2560, 1440);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        screen_ = std::get<0>(GetParam());
        language_ = std::get<1>(GetParam());
        std::string error;
        rig_ = TestSupport::OpenGameScreen(screen_.Width, screen_.Height, data_, error);
        ASSERT_TRUE(rig_) << error;
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        if (screen_.Notch) {
            // The values are x, y, width and height in pixels. For 2400 x 1080 this is 96, 0,
            // 2208, 1080: the width loses the inset twice, once for each side.
            Engine::Screen::SetSafeArea({static_cast<float>(NotchInset), 0.0f,
                                         static_cast<float>(screen_.Width - 2 * NotchInset),
                                         static_cast<float>(screen_.Height)});
        }
        GameLocalization::SetPreviewLanguage(language_);
        TestSupport::EnterGameplay(*scene_);
        hud_ = scene_->FindFirst<Runtime::UI::Windows::MainWindow>(true);
        wave_ = scene_->FindFirst<Runtime::UI::Panels::WaveProgressPanel>(true);
        quest_ = scene_->FindFirst<Runtime::UI::Panels::QuestProgressPanel>(true);
        clock_ = scene_->FindFirst<Runtime::UI::Panels::TimeOfDayHud>(true);
        toast_ = scene_->FindFirst<Runtime::UI::Notifications::GameplayNotificationView>(true);
        hotbar_ = scene_->FindFirst<Runtime::UI::Panels::HotbarPanel>(true);
        ASSERT_TRUE(hud_ && wave_ && quest_ && clock_ && toast_ && hotbar_);
        Step(0.5f);
    }
    void TearDown() override {
        // The rig goes first, before the load hooks are reset and its data folder is deleted. The
        // preview language outlives a rig, so the next case would inherit it. GoogleTest also
        // calls this after a skipped SetUp, when rig_ is null.
        rig_.reset();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(data_);
    }

    // Runs whole frames until the summed time reaches seconds, so it can overshoot by part of a
    // frame. Step(8.2f, 0.3f) makes 28 frames, with t going from 0 to 8.1, and so simulates 8.4
    // seconds; Step(0.3f, 0.3f) is exactly one frame.
    void Step(float seconds, float dt = 1.0f / 60.0f) {
        for (float t = 0; t < seconds; t += dt) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(dt);
        }
    }
    Screenshot Shoot(const std::string& name) {
        rig_->Renderer().Render();
        // The pixels are read before SwapBuffers, because OpenGL leaves the back buffer undefined
        // after a swap.
        Screenshot shot{screen_.Width, screen_.Height, rig_->Renderer().ReadPixels(screen_.Width, screen_.Height)};
        rig_->Window().SwapBuffers();
        // TearDown deletes only data_, so these pictures stay for a look after the run, under
        // names like wave-2400-zh.png.
        const auto folder = std::filesystem::temp_directory_path() / ("garden-hud-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + "-" + std::to_string(screen_.Width) + "-" + language_ + ".png")).string());
        return shot;
    }
    PixelBox Box(const Engine::Component& component) const { return TestSupport::ScreenBox(RectOf(component), screen_.Height); }
    PixelBox Box(const Engine::GameObject& object) const {
        return TestSupport::ScreenBox(*object.GetComponent<RectTransform>(), screen_.Height);
    }

    // Along the bar's middle row, the share of pixels that look like the fill rather than the track.
    static float FillShare(const Screenshot& shot, const PixelBox& track, float value) {
        const int y = track.Top + track.Height / 2;
        // Both reference colours come from the shot itself, so the check needs no knowledge of the
        // art. Each is read halfway along its expected part: with value 0.4 and a track 100 wide,
        // fill is read at 20 and empty at 70. The value must lie strictly between 0 and 1, or one
        // sample misses its part.
        const glm::vec3 fill = shot.At(track.Left + static_cast<int>(track.Width * value * 0.5f), y);
        const glm::vec3 empty = shot.At(track.Left + static_cast<int>(track.Width * (value + (1.0f - value) * 0.5f)), y);
        int filled = 0;
        for (int x = track.Left; x < track.Right(); ++x) {
            const glm::vec3 c = shot.At(x, y);
            // A tie counts as empty, so a bar of one flat colour gives 0.
            filled += glm::length(c - fill) < glm::length(c - empty) ? 1 : 0;
        }
        return static_cast<float>(filled) / static_cast<float>(std::max(1, track.Width));
    }
    // The fill's parent serves as the track, so the fill must be a direct child of the bar. The
    // tolerance lets a bar at 0.4 measure from 0.38 to 0.42.
    void ExpectBar(const Screenshot& shot, const Engine::UI::Image& fill, float value) {
        SCOPED_TRACE(fill.GetGameObject().Parent()->Name());
        const PixelBox track = Box(*fill.GetGameObject().Parent());
        EXPECT_NEAR(FillShare(shot, track, value), value, 0.02f);
    }
    void ExpectText(const Screenshot& shot, const Engine::UI::TextLabel* label) {
        // A fatal assertion leaves only this helper, not the calling test: the lines below are
        // spared a null label and the case goes on to its other checks.
        ASSERT_NE(label, nullptr);
        SCOPED_TRACE(label->GetGameObject().Name() + ": " + label->DisplayedText());
        EXPECT_FALSE(label->DisplayedText().empty());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
    }
    // A label keeps clear of its panel's edge: the panel art's shadow margin and rim, and some air.
    void ExpectClearOfTheRim(const Engine::UI::TextLabel* label, const Engine::Component& panel) {
        ASSERT_NE(label, nullptr);
        const PixelBox text = Box(*label), box = Box(panel);
        // This is 2 % of the screen height, cut to whole pixels: 14 at 720 and 21 at 1080. Top and
        // bottom ask for a quarter of it, 3 and 5 pixels.
        const int margin = static_cast<int>(0.02f * static_cast<float>(screen_.Height));
        EXPECT_GE(text.Left - box.Left, margin) << label->GetGameObject().Name();
        EXPECT_GE(box.Right() - text.Right(), margin) << label->GetGameObject().Name();
        EXPECT_GE(text.Top - box.Top, margin / 4) << label->GetGameObject().Name();
        EXPECT_GE(box.Bottom() - text.Bottom(), margin / 4) << label->GetGameObject().Name();
    }
    void ExpectInsideTheSafeArea(const PixelBox& box, const std::string& what) {
        // With the notch a box must lie between 96 and 2304 on a screen 2400 wide; touching those
        // limits is allowed.
        const int left = screen_.Notch ? NotchInset : 0;
        EXPECT_GE(box.Left, left) << what;
        EXPECT_LE(box.Right(), screen_.Width - left) << what;
        EXPECT_GE(box.Top, 0) << what;
        EXPECT_LE(box.Bottom(), screen_.Height) << what;
    }
    // The notch strips show exactly what the world shows without the HUD.
    void ExpectNothingInTheNotch(const Screenshot& withHud) {
        if (!screen_.Notch) return;
        // Hiding this object gives a picture of the bare world to compare with. The caller must
        // not step between its own shot and this call, or movement in the garden would count as a
        // difference.
        Engine::GameObject& area = hud_->GetGameObject().GetTransform().Find("Safe Area")->GetGameObject();
        area.SetActive(false);
        // A step of zero seconds lets the host take in the change while game time stands still, so
        // the world is the same in both pictures.
        rig_->Host().Step(0.0f);
        const Screenshot bare = Shoot("bare");
        area.SetActive(true);
        rig_->Host().Step(0.0f);
        int different = 0;
        for (int y = 0; y < screen_.Height; y += 2) {
            // These are the outer edge, middle and last column of the left strip, then the first
            // and last column of the right one: 0, 48, 95, 2304 and 2399 at 2400 wide.
            for (int x : {0, NotchInset / 2, NotchInset - 1, screen_.Width - NotchInset, screen_.Width - 1}) {
                different += glm::length(withHud.At(x, y) - bare.At(x, y)) > 0.02f ? 1 : 0;
            }
        }
        EXPECT_EQ(different, 0);
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path data_ = std::filesystem::temp_directory_path() / ("garden-hud-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    ScreenSize screen_{};
    std::string language_;
    Engine::Scene* scene_ = nullptr;
    Runtime::UI::Windows::MainWindow* hud_ = nullptr;
    Runtime::UI::Panels::WaveProgressPanel* wave_ = nullptr;
    Runtime::UI::Panels::QuestProgressPanel* quest_ = nullptr;
    Runtime::UI::Panels::TimeOfDayHud* clock_ = nullptr;
    Runtime::UI::Notifications::GameplayNotificationView* toast_ = nullptr;
    Runtime::UI::Panels::HotbarPanel* hotbar_ = nullptr;
};

TEST_P(HudScreenshots, CountdownWaveAndDefeat) {
    // Captures from here on, after SetUp, so the log checks at the end cover the body and not the
    // loading of the scene.
    Engine::CaptureLogScope log;
    auto* director = scene_->FindFirst<Runtime::Enemy::Spawning::WaveDirector>(true);
    auto* spawner = scene_->FindFirst<Runtime::Enemy::Spawning::EnemySpawner>(true);
    auto* door = scene_->FindFirst<Runtime::Doors::Door>(true);
    ASSERT_TRUE(director && spawner && door);
    // The first wave counts down once the tutorial asks for it, as the plants are taken.
    ASSERT_EQ(director->Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::None);
    director->RequestStartCurrentWave();
    ASSERT_EQ(director->Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::CountdownToWave);
    Step(0.5f); // the wave panel fades in

    // The first countdown: wave panel, quest panel and clock; the door is whole, so no door bar.
    const Screenshot countdown = Shoot("countdown");
    ASSERT_NE(hud_->doorHealthRoot, nullptr);
    EXPECT_FALSE(hud_->doorHealthRoot->ActiveSelf());
    // Taken while the bar is hidden: the same rectangle is measured again in the wave shot, to
    // show that its pixels changed.
    const PixelBox doorBox = Box(*hud_->doorHealthRoot);
    ExpectText(countdown, wave_->titleText);
    ExpectText(countdown, wave_->progressText);
    ExpectText(countdown, quest_->titleText);
    ExpectText(countdown, quest_->descriptionText);
    ExpectText(countdown, clock_->label);
    for (const Engine::UI::TextLabel* label : {quest_->titleText, quest_->descriptionText, quest_->progressText})
        ExpectClearOfTheRim(label, *quest_);
    const auto* waveTransition = wave_->GetComponent<Runtime::UI::Panels::ProgressPanelTransition>();
    // The casts give all three entries one type; without them the braced list has no common
    // element type to deduce.
    for (const Engine::Component* panel : {static_cast<const Engine::Component*>(wave_), static_cast<const Engine::Component*>(quest_),
                                           static_cast<const Engine::Component*>(clock_)}) {
        EXPECT_TRUE(TestSupport::CornersShowBackdrop(countdown, Box(*panel))) << panel->GetGameObject().Name();
        ExpectInsideTheSafeArea(Box(*panel), panel->GetGameObject().Name());
    }
    ExpectNothingInTheNotch(countdown);

    // A wave under way: two of the five down, the door at 40 %, and a toast.
    for (int i = 0; i < 260 && director->Phase() != Runtime::Enemy::Spawning::WaveLoopPhase::WaveInProgress; ++i) {
        // One coarse frame at a time, with a cap of 260, so a countdown that does not end fails
        // after 78 simulated seconds instead of hanging the run.
        Step(0.3f, 0.3f);
    }
    ASSERT_EQ(director->Phase(), Runtime::Enemy::Spawning::WaveLoopPhase::WaveInProgress);
    Step(8.2f, 0.3f); // the second zombie comes on
    ASSERT_GE(spawner->AliveEnemies().size(), 2u);
    // Index 0 is read afresh for the second enemy: the test relies on Defeat taking an enemy off
    // the list at once, which brings the next one to the front.
    spawner->AliveEnemies()[0]->Defeat();
    spawner->AliveEnemies()[0]->Defeat();
    door->ApplyDamage(door->MaxHealth() * 0.6f);
    // Plants in the backpack reveal the hotbar.
    auto* installer = scene_->FindFirst<Runtime::Installers::GameplayInstaller>(true);
    ASSERT_TRUE(installer && installer->PlayerInventory);
    const auto peas = rig_->Host().Get<Engine::IResources>().Load<Config::Inventory::Item::InventoryItemConfig>(
        "Items/Plants/PeaShooter");
    ASSERT_TRUE(installer->PlayerInventory->TryAdd(peas.get(), 3));
    toast_->Show("Грузовик доставил заказ в сундук у дороги.", 2.5f);
    Step(0.5f);
    const Screenshot wave = Shoot("wave");
    ASSERT_TRUE(hud_->doorHealthRoot->ActiveSelf());
    // Two of five down gives 2 / 5 = 0.4. The target is checked as a number before the drawn bar,
    // so a failure tells a wrong count from a bar that has not caught up.
    EXPECT_NEAR(waveTransition->TargetProgress(), 0.4f, 1e-4f);
    ExpectBar(wave, *wave_->progressFill, 0.4f);
    ExpectBar(wave, *scene_->FindFirst<Runtime::UI::Panels::QuestProgressPanel>(true)->progressFill,
              quest_->GetComponent<Runtime::UI::Panels::ProgressPanelTransition>()->TargetProgress());
    auto* doorFill = hud_->doorHealthRoot->GetTransform().Find("Bar/Fill");
    ASSERT_NE(doorFill, nullptr);
    ExpectBar(wave, *doorFill->GetGameObject().GetComponent<Engine::UI::Image>(), 0.4f);
    ExpectText(wave, wave_->progressText);
    ExpectText(wave, hud_->doorHealthText);
    ExpectClearOfTheRim(hud_->doorHealthText, *hud_->doorHealthRoot->GetComponent<RectTransform>());
    ExpectText(wave, toast_->MessageText);
    ExpectInsideTheSafeArea(Box(*hud_->doorHealthRoot), "door bar");
    ExpectInsideTheSafeArea(Box(*toast_), "toast");
    ExpectInsideTheSafeArea(Box(*hotbar_), "hotbar");
    EXPECT_TRUE(TestSupport::CornersShowBackdrop(wave, Box(*toast_)));
    EXPECT_TRUE(TestSupport::TopLighterThanBottom(wave, Box(*hotbar_->inventoryButton)));
    // The selected cell wears the gold frame; the others do not.
    for (const auto& slot : hotbar_->slotViews) {
        const auto* view = slot.Get();
        ASSERT_NE(view, nullptr);
        const PixelBox cell = Box(view->GetGameObject());
        int gold = 0;
        for (int y = cell.Top; y < cell.Bottom(); ++y)
            for (int x = cell.Left; x < cell.Right(); ++x) {
                const glm::vec3 c = wave.At(x, y);
                if (c.r > 0.85f && c.g > 0.68f && c.b < 0.55f) ++gold;
            }
        // A share and not a count, so the limits hold at both screen sizes. In a cell of 80 x 80
        // the selected one needs more than 256 gold pixels and the others fewer than 64.
        const float share = static_cast<float>(gold) / static_cast<float>(std::max(1, cell.Width * cell.Height));
        if (view->IsSelected()) EXPECT_GT(share, 0.04f) << view->GetGameObject().Name();
        else EXPECT_LT(share, 0.01f) << view->GetGameObject().Name();
    }
    // Where the door bar stands now, the countdown showed the garden instead.
    EXPECT_GT(glm::length(TestSupport::MeanColor(wave, doorBox) - TestSupport::MeanColor(countdown, doorBox)), 0.05f);
    ExpectNothingInTheNotch(wave);

    // Defeat: the lose window over a darkened garden.
    scene_->FindFirst<Runtime::UI::Windows::WindowsController>(true)->Open<Runtime::UI::Windows::LoseWindow>();
    Step(0.3f);
    const Screenshot lose = Shoot("lose");
    // The whole screen is dimmed alike, beyond the window's fitted layout as within it.
    const auto dimmed = [&](float from, float to) {
        // The band covers the rows from 30 % to 70 % of the height. At 1280 x 720, 0.01 to 0.08
        // starts at column 12 and row 216, 89 wide and 288 high.
        const PixelBox band{static_cast<int>(screen_.Width * from), screen_.Height * 3 / 10,
                            static_cast<int>(screen_.Width * (to - from)), screen_.Height * 4 / 10};
        // Brightness relative to the same band before the window opened: 0.4 means 40 % is left.
        // Dividing out the garden lets bands with different scenery be compared, and the floor of
        // 0.01 guards against a black band.
        return TestSupport::Luma(TestSupport::MeanColor(lose, band, 0, 1, 0)) /
               std::max(0.01f, TestSupport::Luma(TestSupport::MeanColor(wave, band, 0, 1, 0)));
    };
    // The edge may keep less than 0.08 more of its light than the band further in: against 0.40 it
    // must stay below 0.48. On the notched screen the edge band takes in most of the notch strip,
    // so the dimming has to reach past the safe area.
    EXPECT_LT(dimmed(0.01f, 0.08f), dimmed(0.12f, 0.19f) + 0.08f) << "the left edge";
    EXPECT_LT(dimmed(0.92f, 0.99f), dimmed(0.81f, 0.88f) + 0.08f) << "the right edge";
    auto* window = scene_->FindFirst<Runtime::UI::Windows::LoseWindow>(true);
    for (Engine::UI::Button* button : {window->RestartButton, window->SecondChanceButton}) {
        const PixelBox box = Box(*button);
        EXPECT_TRUE(TestSupport::CornersShowBackdrop(lose, box)) << button->GetGameObject().Name();
        EXPECT_TRUE(TestSupport::TopLighterThanBottom(lose, box)) << button->GetGameObject().Name();
        ExpectText(lose, button->GetComponentInChildren<Engine::UI::TextLabel>(true));
        ExpectInsideTheSafeArea(box, button->GetGameObject().Name());
    }
    for (Engine::UI::TextLabel* label : window->GetGameObject().GetComponentsInChildren<Engine::UI::TextLabel>(true)) {
        if (label->GetGameObject().Name() == "Title") ExpectText(lose, label);
    }
    // A replacement box drawn for a missing character could still pass the contrast check, so the
    // log is searched as well.
    EXPECT_FALSE(log.Contains("has no glyph"));
    EXPECT_FALSE(log.Contains(Engine::LogLevel::Exception, ""));
}

INSTANTIATE_TEST_SUITE_P(ScreensAndLanguages, HudScreenshots,
                         ::testing::Combine(::testing::Values(ScreenSize{1280, 720, false}, ScreenSize{2400, 1080, true}),
                                            ::testing::Values("ru", "en", "zh")));

} // namespace
