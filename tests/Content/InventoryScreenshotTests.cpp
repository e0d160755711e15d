// Renders the player's inventory window under a private Xvfb in Russian, English and
// Chinese, and once in the middle of a drag by finger.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/UI/Graphics/Image.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/DI/Container.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Inventory/GardenItemDetails.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Inventory/InventoryDragVisual.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Support/EnterGameplay.h"
#include "Support/WaitForSaveRestore.h"
#include "Support/GameScreenRig.h"
#include "Support/ScreenRig.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Runtime::Inventory::ItemQuality;
using Runtime::Inventory::ItemStack;
using Runtime::Localization::GameLocalization;
using Runtime::UI::Inventory::InventorySlotView;
using Runtime::UI::Windows::PlayerInventoryWindow;
namespace Items = Config::Inventory::Item;

constexpr int Width = 1280;
constexpr int Height = 720;

// Fixture for an inventory of known content: SetUp empties it, fills slots 0, 1, 8 and 9, opens
// the window and selects slot 8 for the details. Slot 0 is the first hotbar cell and slot 8 the
// first backpack cell, so backpack cell n stands for slot 8 + n. The tests read pixels from Shoot
// and boxes from the live layout, and move the finger through script_.
class InventoryScreen : public ::testing::Test {
protected:
    // SetUp and Shoot ask for the language here, and the parameterised suite overrides it. That
    // works in SetUp because the object is complete by then; a call from this class's constructor
    // would not reach the override.
    virtual const char* Language() const { return "ru"; }

    // One display for both suites of this file: a second Xvfb in the same process would
    // find the first one's X connection gone.
    static void SetUpTestSuite() {
        // GoogleTest calls this once for each suite. The second call finds display_ set and keeps
        // it, and a stored error stops another attempt after a failed start. For the same reason
        // no TearDownTestSuite drops the display.
        if (!display_ && displayError_.empty()) display_ = Engine::XvfbDisplay::Start(displayError_, Width, Height);
        if (display_) display_->MakeCurrent();
    }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        std::string error;
        rig_ = TestSupport::OpenGameScreen(Width, Height, dataFolder_, error);
        ASSERT_TRUE(rig_) << error;
        script_ = std::make_shared<Engine::ScriptedInputBackend>();
        Engine::InputSystem::Install(rig_->Host(), script_);
        rig_->Host().Scenes().LoadScene("Gameplay");
        // A restore that finished later could put saved items over the ones placed below, so it
        // has to be over before the inventory is cleared.
        TestSupport::WaitForSaveRestore(rig_->Host());
        scene_ = rig_->Host().Scenes().ActiveScene();
        ASSERT_NE(scene_, nullptr);
        TestSupport::EnterGameplay(*scene_);
        GameLocalization::SetPreviewLanguage(Language());
        window_ = scene_->FindFirst<PlayerInventoryWindow>(true);
        ASSERT_NE(window_, nullptr);
        auto& inventory = *scene_->FindFirst<Runtime::Inventory::Inventory>(true);
        inventory.Clear();
        auto& resources = rig_->Host().Get<Engine::IResources>();
        const auto item = [&resources](const char* name) { return resources.Load<Items::InventoryItemConfig>(name); };
        soil_ = item("Items/Resources/FertileSoil");
        plant_ = item("Items/Plants/PeaShooter");
        ASSERT_TRUE(inventory.TryAddStackToSlot(0, ItemStack(soil_.get(), 2)));
        ASSERT_TRUE(inventory.TryAddStackToSlot(1, ItemStack(item("Items/Tools/GardenShovel").get(), 1)));
        ASSERT_TRUE(inventory.TryAddStackToSlot(8, ItemStack(plant_.get(), 1, ItemQuality::Rare)));
        ASSERT_TRUE(inventory.TryAddStackToSlot(9, ItemStack(item("Items/Seeds/PeaShooterSeed").get(), 3)));
        scene_->FindFirst<Runtime::UI::Windows::WindowsController>(true)->Open<PlayerInventoryWindow>();
        window_->itemDetails->Select(8);
        Step(3);
    }
    void TearDown() override {
        // The rig goes before the hooks are reset and its data folder is deleted. This also runs
        // after a skip, when rig_ is null and there may be no folder; both steps then do nothing.
        rig_.reset();
        GameLocalization::SetPreviewLanguage(GameLocalization::Russian);
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    // Counts frames, not seconds, because the drag test places its touches by frame number.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    TestSupport::Screenshot Shoot(const std::string& name) {
        rig_->Renderer().Render();
        TestSupport::Screenshot shot{Width, Height, rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-inventory-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        shot.Save((folder / (name + "-" + Language() + ".png")).string());
        return shot;
    }
    // The index counts within the grid, not in the inventory, and must be below the number of its
    // slot views, as it is not checked here.
    InventorySlotView& Cell(Runtime::UI::Inventory::InventoryGridPanel* grid, int local) const {
        return *grid->slotViews[static_cast<std::size_t>(local)].GetLive();
    }
    TestSupport::PixelBox Box(const Engine::Component& component) const {
        return TestSupport::ScreenBox(*component.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    // The icon's box with a margin, so its corners show what the icon sits on.
    TestSupport::PixelBox Around(const Engine::Component& component) const {
        TestSupport::PixelBox box = Box(component);
        return {box.Left - 5, box.Top - 5, box.Width + 10, box.Height + 10};
    }
    // How close the frame's left edge, in the middle of its height, comes to a colour.
    static float FrameDistance(const TestSupport::Screenshot& shot, const TestSupport::PixelBox& box,
                               const glm::vec3& colour) {
        // Starts above any possible result, as two colours in the 0 to 1 range are at most about
        // 1.73 apart. The five columns, from one outside the box to three inside, allow for a
        // frame edge that falls between pixels.
        float best = 10.0f;
        for (int x = box.Left - 1; x <= box.Left + 3; ++x) {
            best = std::min(best, glm::distance(shot.At(x, box.Top + box.Height / 2), colour));
        }
        return best;
    }
    // A screen point for a finger (from the bottom) at the middle of a box.
    static glm::vec2 Middle(const TestSupport::PixelBox& box) {
        // Boxes count from the top and touches from the bottom, hence the flip: a box with Top 100
        // and Height 40 has its middle at row 120, which is 600 for the finger.
        return {static_cast<float>(box.Left + box.Width / 2), static_cast<float>(Height - (box.Top + box.Height / 2))};
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-inventory-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    std::shared_ptr<Engine::ScriptedInputBackend> script_;
    Engine::Scene* scene_ = nullptr;
    PlayerInventoryWindow* window_ = nullptr;
    std::shared_ptr<const Items::InventoryItemConfig> soil_, plant_;
};

// The parameter comes in through WithParamInterface because InventoryScreen already derives from
// ::testing::Test; TestWithParam would bring in that base a second time.
class InventoryScreenshots : public InventoryScreen, public ::testing::WithParamInterface<const char*> {
protected:
    const char* Language() const override { return GetParam(); }
};

TEST_P(InventoryScreenshots, TheWindowShowsIconsCountsTheRareFrameAndReadableDetails) {
    Engine::CaptureLogScope log;
    const auto shot = Shoot("inventory");
    InventorySlotView& pair = Cell(window_->hotbarGrid, 0);
    InventorySlotView& rare = Cell(window_->backpackGrid, 0);
    EXPECT_TRUE(TestSupport::IconReads(shot, Around(*pair.IconImage)));
    EXPECT_TRUE(TestSupport::IconReads(shot, Around(*rare.IconImage)));
    EXPECT_EQ(pair.AmountText->Text(), "2");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*pair.AmountText), 3.0f));
    // The Rare mark in the tier's colour.
    const auto& qualities = scene_->Container()->Resolve<Runtime::Inventory::ItemQualityService>();
    // Taken from the service, so a change of the tier's colour does not break the test. The
    // comparison below leaves out alpha.
    const glm::vec4 tier = qualities.GetTier(ItemQuality::Rare).Color;
    EXPECT_LT(FrameDistance(shot, Box(*rare.QualityIndicator), glm::vec3(tier)), 0.12f);
    auto& details = *window_->itemDetails;
    // Truncated text can still have good contrast, so both are checked, and the trace names the
    // label that failed.
    for (Engine::UI::TextLabel* label : {details.Title, details.Price, details.Quality, details.Description}) {
        SCOPED_TRACE(label->GetGameObject().Name());
        EXPECT_FALSE(label->IsTextTruncated()) << label->DisplayedText();
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
    }
    // The pea shooter's damage fills a small share of its bar: the bar's right end shows the track.
    ASSERT_TRUE(details.StatsRoot->ActiveInHierarchy());
    for (Engine::UI::TextLabel* value : details.StatValues) {
        EXPECT_EQ(value->LineCount(), 1) << value->DisplayedText();
    }
    // The catalogue's texts translate line by line.
    const std::string description = GameLocalization::Translate(details.Description->Text());
    // In UTF-8 the byte D0 begins the Russian capitals and the small letters from а to п, so
    // nearly any Russian sentence left untranslated holds one. Chinese text does not produce it:
    // lead bytes there are E3 or higher and the following ones run from 80 to BF.
    if (std::string(Language()) != "ru") {
        EXPECT_EQ(description.find("\xD0"), std::string::npos) << description;
    }
    // The fill's rectangle spans the whole bar, and only the painted part follows FillAmount. On a
    // bar 100 wide, start covers the first 10 columns and end the last 20, so a fill below 0.2
    // leaves end entirely track.
    const TestSupport::PixelBox bar = Box(*details.StatFills[0]);
    const TestSupport::PixelBox start{bar.Left, bar.Top, bar.Width / 10, bar.Height};
    const TestSupport::PixelBox end{bar.Right() - bar.Width / 5, bar.Top, bar.Width / 5, bar.Height};
    EXPECT_LT(details.StatFills[0]->FillAmount(), 0.2f);
    EXPECT_TRUE(TestSupport::BrighterThan(shot, start, end));
    EXPECT_FALSE(log.Contains("has no glyph"));
}

TEST_F(InventoryScreen, MidDragTheGhostIsUnderTheFingerAndTheTargetLightsUp) {
    // Cell 1 is slot 9 with the three seeds, and cell 5 is slot 13, which SetUp left empty.
    InventorySlotView& source = Cell(window_->backpackGrid, 1);
    InventorySlotView& target = Cell(window_->backpackGrid, 5);
    const glm::vec2 from = Middle(Box(source));
    const glm::vec2 to = Middle(Box(target));
    const int f = script_->NextFrame();
    // One event per frame: down, a first move of 30 pixels, then the jump to the target. The four
    // frames of the next Step take in all three and leave the finger down, so the checks see the
    // drag unfinished.
    script_->TouchBegan(f, 0, from).TouchMoved(f + 1, 0, from + glm::vec2(30, 0)).TouchMoved(f + 2, 0, to);
    Step(4);
    auto* ghost = scene_->FindFirst<Runtime::UI::Inventory::InventoryDragVisual>(true);
    ASSERT_NE(ghost, nullptr);
    EXPECT_FLOAT_EQ(ghost->canvasGroup->Alpha(), 0.94f);
    EXPECT_TRUE(source.IsContentHidden());
    EXPECT_TRUE(target.IsDropTargetHighlighted());
    const auto shot = Shoot("mid-drag");
    const TestSupport::PixelBox ghostBox = Box(*ghost);
    // Middle gives both points counted from the bottom. Three pixels allow for its halves being
    // cut to whole numbers.
    EXPECT_LT(glm::distance(glm::vec2(Middle(ghostBox)), to), 3.0f);
    EXPECT_TRUE(TestSupport::IconReads(shot, Around(*ghost->iconImage)));
    // The target cell's middle tints toward the drop colour's green.
    const glm::vec3 middle = TestSupport::MeanColor(shot, Box(target), 0.35f, 0.65f, 0.35f);
    EXPECT_GT(middle.g, middle.r) << middle.r << " " << middle.g << " " << middle.b;
    // The frame number is asked for again, since four frames have passed since f was taken.
    script_->TouchEnded(script_->NextFrame(), 0, to);
    Step(2);
    auto& inventory = *scene_->FindFirst<Runtime::Inventory::Inventory>(true);
    Runtime::Inventory::InventorySlot moved;
    // Backpack cell 5 is slot 8 + 5 = 13, and the amount of 3 shows that the whole stack moved.
    EXPECT_TRUE(inventory.TryGetSlot(13, moved));
    EXPECT_EQ(moved.Stack().Amount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Languages, InventoryScreenshots, ::testing::Values("ru", "en", "zh"));

} // namespace
