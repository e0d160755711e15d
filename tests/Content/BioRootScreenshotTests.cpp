/*
 * Restores a cellar machine from hand-made save data, opens its window and checks how it looks and
 * responds. SetUp fills the machine before handing it to the window, so both tests begin with the
 * same running, ready, idle and locked lines. The checks combine two sources: pixels from
 * screenshots for brightness, contrast and icons, and the live UI objects for texts, sizes and
 * button state. The second test also fills the chest and presses its button, first with a full
 * backpack and then with an empty one.
 */
#include <memory>
#include <string>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Engine/UI/Controls/Button.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/UI/Inventory/InventoryGridPanel.h"
#include "Runtime/Bioroot/BioRootProcessLineView.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/UI/Inventory/InventorySlotView.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Infrastructure::Services::PlayerSaves::BioRootProcessingJobSaveData;
using Infrastructure::Services::PlayerSaves::BioRootSaveData;
using Infrastructure::Services::PlayerSaves::InventorySlotSaveData;
using Runtime::Bioroot::BioRootInventoryWindow;
using Runtime::Bioroot::BioRootProcessLineView;

// The cellar machine's window with a running line, a ready line of three results, an idle
// line and the locked lines with their prices, as the player sees it at 1280 x 720.
class BioRootWindowScreenshot : public TestSupport::GameplayScreenTest<1280, 720> {
protected:
    // Order matters here: the assets are loaded first because the restore looks them up by id, the
    // machine is restored next, and only then is it given to the window and the window opened.
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        window_ = scene_->FindFirst<BioRootInventoryWindow>(true);
        ASSERT_NE(window_, nullptr);
        ASSERT_FALSE(installer_->SceneBioRoots.empty());
        machine_ = installer_->SceneBioRoots.front();
        auto& resources = host_->Get<Engine::IResources>();
        const auto load = [&resources](const char* name) {
            return resources.Load<Config::Inventory::Item::InventoryItemConfig>(name);
        };
        corpse_ = resources.Load<Config::Inventory::Item::BioRootMaterialItemConfig>("Items/Corpses/ZombieCorpse");
        // The tests rely on this order: index 0 is soil, 1 is the seed and 2 is the culture.
        items_ = {load("Items/Resources/FertileSoil"), load("Items/Seeds/PeaShooterSeed"),
                  load("Items/Cultures/FrostGeneCulture")};

        // Line 1 runs (60 of 150 seconds left), line 2 is ready with soil, a seed and a culture,
        // line 3 waits for remains.
        BioRootSaveData saved;
        // Three lines are open, so the fourth, at index 3, is shown as locked.
        saved.ProcessingCapacity = 3;
        BioRootProcessingJobSaveData running;
        running.ProcessLineIndex = 0;
        running.MaterialItemId = corpse_->Id;
        running.InputAmount = 1;
        // 150 seconds in total with 60 left means 90 are done, and 90 / 150 is the 60% expected on
        // the progress bar.
        running.Duration = 150;
        running.RemainingTime = 60;
        // Starts as a copy of the running job, so the material, amount and duration match. What
        // makes it ready is set below: no time left, the ready flag, and outputs waiting to be
        // taken.
        BioRootProcessingJobSaveData ready = running;
        ready.ProcessLineIndex = 1;
        ready.RemainingTime = 0;
        ready.IsReadyToStore = true;
        // The ids must match the assets in items_, since the lookup passed to RestoreSave searches
        // there. The soil comes as a stack of 2, the other two as single items.
        ready.PendingOutputs->push_back(InventorySlotSaveData{0, std::string("fertile_soil"), 2, 0});
        ready.PendingOutputs->push_back(InventorySlotSaveData{1, std::string("pea_shooter_seed"), 1, 0});
        ready.PendingOutputs->push_back(InventorySlotSaveData{2, std::string("frost_gene_culture"), 1, 0});
        saved.ProcessingJobs->push_back(running);
        saved.ProcessingJobs->push_back(ready);
        // The save holds ids rather than assets, so two lookups are passed in: one for the
        // material and one for the outputs. Both return null for an unknown id. They hand out raw
        // pointers, and the fixture's shared pointers keep those assets alive.
        machine_->RestoreSave(
            &saved, [this](const std::string& id) -> const Config::Inventory::Item::BioRootMaterialItemConfig* {
                return id == corpse_->Id ? corpse_.get() : nullptr;
            },
            [this](const std::string& id) -> const Config::Inventory::Item::InventoryItemConfig* {
                for (const auto& item : items_)
                    if (item->Id == id) return item.get();
                return nullptr;
            });
        auto* interactor = scene_->FindFirst<Runtime::Player::Interactor>();
        window_->SetProcessor(machine_, interactor);
        scene_->FindFirst<Runtime::UI::Windows::WindowsController>(true)->Open(window_);
        // A few frames let the opened window lay itself out before its boxes are measured or
        // pictured.
        Step(4);
    }
    // The screen height is passed along so that the box lands in the same pixel coordinates as the
    // screenshot.
    TestSupport::PixelBox Box(const Engine::Component& component) const {
        return TestSupport::ScreenBox(*component.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    TestSupport::Screenshot ShootWindow() {
        const auto picture = Shoot("bioroot-window");
        return TestSupport::Screenshot{Width, Height, picture.Pixels};
    }
    // Lines count from 0, so the line called 1 in the comments of SetUp is Line(0).
    BioRootProcessLineView& Line(int index) const { return *window_->ProcessLines[static_cast<std::size_t>(index)]; }

    // The window and the machine belong to the scene, so the fixture keeps plain pointers to them.
    // The configs below are shared pointers because the fixture has to keep them loaded.
    BioRootInventoryWindow* window_ = nullptr;
    Runtime::Bioroot::BioRootProcessor* machine_ = nullptr;
    std::shared_ptr<const Config::Inventory::Item::BioRootMaterialItemConfig> corpse_;
    std::vector<std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>> items_;
};

TEST_F(BioRootWindowScreenshot, RunningReadyAndLockedLinesRead) {
    ASSERT_TRUE(window_->IsOpen());
    // Taken once, before any language change, and used again at the end for the locked line.
    const auto shot = ShootWindow();

    // Running: the bar filled to 60 % and its percent.
    BioRootProcessLineView& running = Line(0);
    EXPECT_EQ(running.ProgressText->Text(), "60%");
    // Checks just the start of the text, because the remaining time follows it.
    EXPECT_EQ(running.TimeText->Text().rfind("ОСТАЛОСЬ: ", 0), 0u) << running.TimeText->Text();
    const TestSupport::PixelBox track = Box(*running.ProgressFill->GetRectTransform().ParentRect());
    // Compares the first 60% of the track with its last 30% and leaves out the tenth in between,
    // so the edge of the fill cannot blur the result. On a track 200 pixels wide, pixels 0 to 119
    // are compared with 140 to 199.
    const TestSupport::PixelBox filled{track.Left, track.Top, track.Width * 6 / 10, track.Height};
    const TestSupport::PixelBox empty{track.Left + track.Width * 7 / 10, track.Top, track.Width * 3 / 10, track.Height};
    EXPECT_TRUE(TestSupport::BrighterThan(shot, filled, empty));
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*running.ProgressText), 3.0f));
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*running.StatusText), 3.0f));

    // Ready: three square results 8 apart, each icon drawn.
    BioRootProcessLineView& ready = Line(1);
    EXPECT_EQ(ready.TimeText->Text(), "ГОТОВО К ПОЛУЧЕНИЮ");
    // An assertion, because the code below indexes three results and must not run with fewer.
    ASSERT_EQ(ready.ResultSlots().size(), 3u);
    for (int i = 0; i < 3; ++i) {
        auto* slot = ready.ResultSlots()[static_cast<std::size_t>(i)]->GetGameObject().GetComponent<Runtime::UI::Inventory::InventorySlotView>();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(TestSupport::IconReads(shot, Box(*slot->IconImage))) << i;
    }
    const auto& a = *ready.ResultSlots()[0];
    const auto& b = *ready.ResultSlots()[1];
    EXPECT_FLOAT_EQ(a.SizeDelta().x, a.SizeDelta().y);
    // The gap is the distance between the two positions less one slot's width: with slots 64 wide
    // at 0 and 72, 72 - 0 - 64 = 8.
    EXPECT_FLOAT_EQ(b.AnchoredPosition().x - a.AnchoredPosition().x - a.SizeDelta().x, 8.0f);

    // Idle: its hint fits its card in every language.
    BioRootProcessLineView& idle = Line(2);
    // Translations differ in length, so a hint that fits in one language may overflow in another.
    // Two frames after each switch let the labels take their new text before they are measured.
    for (const char* language : {"ru", "en", "zh"}) {
        SCOPED_TRACE(language);
        Runtime::Localization::GameLocalization::SetPreviewLanguage(language);
        Step(2);
        const auto idleShot = Shoot(std::string("bioroot-idle-") + language);
        for (const Engine::UI::TextLabel* label : {idle.StatusText, idle.TimeText}) {
            const glm::vec2 box = label->GetComponent<Engine::UI::RectTransform>()->Size();
            // A wrapping label is measured at the width of its box, so extra text shows up as
            // height. A label that does not wrap is measured without a limit, so extra text shows
            // up as width.
            const glm::vec2 needs = label->GetPreferredValues(
                label->DisplayedText(), label->EnableWordWrapping() ? box.x : Engine::UI::TextLayout::Unlimited);
            // Half a unit of slack absorbs rounding in the text measurement.
            EXPECT_LE(needs.x, box.x + 0.5f) << label->DisplayedText();
            EXPECT_LE(needs.y, box.y + 0.5f) << label->DisplayedText();
        }
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(TestSupport::Screenshot{Width, Height, idleShot.Pixels},
                                                     Box(*idle.StatusText), 3.0f));
    }
    // Back to Russian for the exact text below, and so that the static language setting does not
    // affect later tests.
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");
    EXPECT_EQ(idle.StatusText->Text(), "Перетащи останки в слот");

    // Locked: the fourth line's price and its buy button.
    BioRootProcessLineView& locked = Line(3);
    EXPECT_FALSE(locked.IsUnlocked());
    EXPECT_EQ(locked.PriceText->Text(), "2500");
    // Uses the first picture, which was taken before the language loop. The line has not changed
    // since, so its box still matches.
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*locked.PriceText), 3.0f));
    EXPECT_TRUE(locked.LockedRoot->ActiveInHierarchy());
}


// What the day-one bonus leaves in the cellar chest shows beside the backpack, in every
// language, and one press takes it all.
TEST_F(BioRootWindowScreenshot, TheCellarChestShowsItsStacksAndEmptiesIntoTheBackpack) {
    Runtime::Bioroot::BioRootOutputStorage* chest = window_->ShownChest();
    ASSERT_NE(chest, nullptr);
    // One soil and one seed leave the third cell empty, which gives the loop below a cell without
    // an icon to compare with.
    ASSERT_TRUE(chest->Inventory()->TryAdd(items_[0].get(), 1));
    ASSERT_TRUE(chest->Inventory()->TryAdd(items_[1].get(), 1));
    Runtime::UI::Inventory::InventoryGridPanel& grid = *window_->OutputChestGrid;
    Engine::UI::Button& take = *window_->TakeChestButton;
    // Fetches the view anew on each call instead of keeping a pointer, so the checks after the
    // button press read the cell as it is then.
    auto cell = [&](int i) { return grid.slotViews[static_cast<std::size_t>(i)].GetLive(); };
    // The search includes inactive children, so the label is found even if it is hidden at this
    // moment.
    const auto* label = take.GetGameObject().GetComponentInChildren<Engine::UI::TextLabel>(true);
    ASSERT_NE(label, nullptr);

    for (const char* language : {"ru", "en", "zh"}) {
        SCOPED_TRACE(language);
        Runtime::Localization::GameLocalization::SetPreviewLanguage(language);
        Step(2);
        const auto shot = TestSupport::Screenshot{Width, Height, Shoot(std::string("bioroot-chest-") + language).Pixels};
        EXPECT_TRUE(TestSupport::IconReads(shot, Box(*cell(0)->IconImage)));
        EXPECT_TRUE(TestSupport::IconReads(shot, Box(*cell(1)->IconImage)));
        EXPECT_FALSE(cell(2)->IconImage->IsActiveAndEnabled()) << "the third cell is empty";
        EXPECT_TRUE(take.IsInteractable());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(*label), 3.0f));
        const glm::vec2 box = label->GetComponent<Engine::UI::RectTransform>()->Size();
        // Measured without a width limit, so the caption has to fit the button on a single line.
        const glm::vec2 needs = label->GetPreferredValues(label->DisplayedText(), Engine::UI::TextLayout::Unlimited);
        EXPECT_LE(needs.x, box.x + 0.5f) << label->DisplayedText();
    }
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");

    auto* backpack = window_->PlayerInventory();
    ASSERT_NE(backpack, nullptr);
    // A full backpack takes nothing, and the window says why in the player's language.
    while (backpack->TryAdd(items_[2].get(), items_[2]->MaxStack)) {
    }
    // Raises the button's click event directly, with no pointer movement involved.
    take.OnClick().Raise();
    Step(2);
    // The refused press must leave the items in the chest, not lose them.
    EXPECT_TRUE(chest->HasAnyItems());
    Engine::UI::TextLabel* feedback = window_->FeedbackText;
    ASSERT_NE(feedback, nullptr);
    // The button is not pressed again between languages, so a message already on screen has to
    // change its wording when the language does.
    const std::vector<std::pair<const char*, const char*>> refusals{
        {"ru", "В инвентаре нет места для результата."},
        {"en", "No room in the inventory for the result."},
        {"zh", "背包里没有空间放结果。"}};
    for (const auto& [language, text] : refusals) {
        SCOPED_TRACE(language);
        Runtime::Localization::GameLocalization::SetPreviewLanguage(language);
        Step(2);
        EXPECT_TRUE(feedback->GetGameObject().ActiveInHierarchy());
        EXPECT_EQ(feedback->DisplayedText(), text);
        // The refusal must also fit its label in full, since its length varies with the language.
        EXPECT_FALSE(feedback->IsTextTruncated());
    }
    Runtime::Localization::GameLocalization::SetPreviewLanguage("ru");
    // Emptying the backpack removes the reason for the refusal, so the same button now has to
    // succeed.
    backpack->Clear();
    take.OnClick().Raise();
    Step(2);
    // Both sides are checked: the chest is empty and the backpack holds each item, so nothing
    // vanished on the way.
    EXPECT_FALSE(chest->HasAnyItems());
    EXPECT_TRUE(backpack->HasItem(items_[0].get(), 1));
    EXPECT_TRUE(backpack->HasItem(items_[1].get(), 1));
    // With nothing left to take, the button is disabled and the first cell no longer shows an
    // icon.
    EXPECT_FALSE(take.IsInteractable());
    EXPECT_FALSE(cell(0)->IconImage->IsActiveAndEnabled());
}

} // namespace
