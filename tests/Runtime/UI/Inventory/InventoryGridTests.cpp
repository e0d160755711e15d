/*
 * Checks what grids and cells display for given inventory contents, mostly without pointer input.
 * Some tests bind a whole grid and change the inventory behind it, to see which slots it follows
 * and when. Others build a lone cell and hand it a slot directly, to check its frame colour,
 * selection and highlights. The theme resolver keeps state between tests, so it is reset before
 * and after each one, and a test that needs a certain look installs its theme before making its
 * cells.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/UI/Theme/UiThemeProvider.h"
#include "Runtime/UI/Theme/UiThemeFixture.h"
#include "InventoryUiFixture.h"

namespace {

using namespace InventoryUiTesting;
using Engine::UI::Color;
using Runtime::Inventory::ItemStack;

class InventoryGridTest : public InventoryUiFixture {
protected:
    void SetUp() override {
        Runtime::UI::Theme::UiThemeResolver::Reset();
        InventoryUiFixture::SetUp();
        // The quality checks use plant stacks; the fixture's soil serves for plain amounts.
        plant = std::make_shared<Items::PlantItemConfig>();
        plant->SetName("Items/pea_plant");
        plant->Id = "pea_plant";
        plant->ItemType = Items::ItemType::Plant;
    }
    void TearDown() override {
        InventoryUiFixture::TearDown();
        Runtime::UI::Theme::UiThemeResolver::Reset();
    }
    // The game's look with authored artwork, or the tinted flat one.
    void UseTheme(bool artwork) {
        // The flag is inverted on the way: TestTheme takes true for the flat look. The member
        // keeps the theme object alive after this call returns.
        theme = std::make_unique<UiThemeTesting::TestTheme>(!artwork);
        scene->CreateGameObject("Theme").AddComponent<Runtime::UI::Theme::UiThemeProvider>().SetTheme(theme->Theme);
    }
    static int ActiveCells(InventoryGridPanel& grid) {
        int active = 0;
        // Counts each cell by its own active flag, so an inactive parent would not change the
        // result.
        for (auto& view : grid.slotViews) active += view.GetLive()->GetGameObject().ActiveSelf() ? 1 : 0;
        return active;
    }
    // Finds the badge by name among the cell's direct children. A cell without a badge object also
    // gives false, so a false result does not prove that a badge exists and is hidden.
    static bool BadgeShown(InventorySlotView& view) {
        for (Engine::Transform* child : view.GetGameObject().GetTransform().Children()) {
            if (child->GetGameObject().Name() == InventorySlotView::CountBadgeName) return child->GetGameObject().ActiveSelf();
        }
        return false;
    }
    // The colour set on the frame graphic itself, which also shows the selection's gold.
    static Color FrameColour(const InventorySlotView& view) { return view.QualityIndicator->GetColor(); }

    std::shared_ptr<Items::PlantItemConfig> plant;
    std::unique_ptr<UiThemeTesting::TestTheme> theme;
};

TEST_F(InventoryGridTest, ShowsTheVisibleSlotsAndFollowsOnlyItsOwnRange) {
    auto& grid = Grid("Backpack", 30, {100, 500});
    ASSERT_TRUE(player->TryAddStackToSlot(8, ItemStack(soil.get(), 4)));
    grid.Bind(player, 8, 0, true, true);
    // The player has 35 slots and the grid starts at slot 8, so 35 - 8 = 27 of the 30 cells are
    // used, and cell 27 is the first one left inactive. A cell's index is its slot minus 8.
    EXPECT_EQ(ActiveCells(grid), 27);
    EXPECT_FALSE(View(grid, 27).GetGameObject().ActiveSelf());
    EXPECT_EQ(View(grid, 0).AmountText->Text(), "4");

    // Slot 3 lies before the grid; slot 34 is its last cell.
    ASSERT_TRUE(player->TryAddStackToSlot(3, ItemStack(soil.get(), 7)));
    ASSERT_TRUE(player->TryAddStackToSlot(34, ItemStack(soil.get(), 6)));
    // Searches the whole grid, because a wrong offset could show the stack in any cell.
    for (int i = 0; i < 30; ++i) EXPECT_NE(View(grid, i).AmountText->Text(), "7") << "cell " << i;
    // Slot 34 minus the start at 8 is cell 26.
    EXPECT_EQ(View(grid, 26).AmountText->Text(), "6");
    // A short grid ignores slots beyond its last cell.
    auto& hotbar = Grid("Hotbar", 3, {100, 300});
    hotbar.Bind(player, 0, 3, true, true);
    ASSERT_TRUE(player->TryAddStackToSlot(5, ItemStack(soil.get(), 9)));
    // The hotbar covers slots 0 to 2, which are empty. The stacks in slots 3 and 5 must not spill
    // into it.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(View(hotbar, i).AmountText->Text(), "") << "cell " << i;

    // Disabled, the grid stops following; enabled, it catches up.
    grid.SetEnabled(false);
    ASSERT_TRUE(player->TryRemoveFromSlot(8, 4));
    EXPECT_EQ(View(grid, 0).AmountText->Text(), "4");
    grid.SetEnabled(true);
    // No frame runs in between, so enabling the grid has to refresh it at once.
    EXPECT_EQ(View(grid, 0).AmountText->Text(), "");
}

TEST_F(InventoryGridTest, FewerCellsThanSlotsLogsTheOverflowAndShowsWhatFits) {
    Engine::CaptureLogScope log;
    auto& grid = Grid("Small", 4, {100, 500});
    // Set before Bind, because the overflow error is logged during binding and must name this
    // owner.
    grid.ownerName = "PlayerInventoryWindow.Backpack Grid";
    ASSERT_TRUE(player->TryAddStackToSlot(3, ItemStack(soil.get(), 2)));
    grid.Bind(player, 0, 8, true, true);
    // Eight slots are asked for and four cells exist, so slots 0 to 3 are shown and slot 3 takes
    // the last cell.
    EXPECT_EQ(ActiveCells(grid), 4);
    EXPECT_EQ(View(grid, 3).AmountText->Text(), "2");
    ASSERT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "PlayerInventoryWindow.Backpack Grid"));
    grid.RefreshAll();
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u); // once per binding
}

TEST_F(InventoryGridTest, CellsShowAmountsBadgesAndQualityFrames) {
    UseTheme(true);
    Frame();
    auto& grid = Grid("Cells", 4, {100, 500});
    ASSERT_TRUE(player->TryAddStackToSlot(0, ItemStack(soil.get(), 1)));
    ASSERT_TRUE(player->TryAddStackToSlot(1, ItemStack(soil.get(), 2)));
    ASSERT_TRUE(player->TryAddStackToSlot(2, ItemStack(plant.get(), 1, ItemQuality::Rare)));
    ASSERT_TRUE(player->TryAddStackToSlot(3, ItemStack(plant.get(), 1, ItemQuality::Common)));
    grid.Bind(player, 0, 4, true, true);

    // A single item shows neither number nor badge; both start at an amount of 2.
    EXPECT_EQ(View(grid, 0).AmountText->Text(), "");
    EXPECT_FALSE(BadgeShown(View(grid, 0)));
    EXPECT_EQ(View(grid, 1).AmountText->Text(), "2");
    EXPECT_TRUE(BadgeShown(View(grid, 1)));
    const glm::vec4 rare = qualities.GetTier(ItemQuality::Rare).Color;
    // The expected colour comes from the quality service, so changing the fixture's colours does
    // not break this check.
    EXPECT_EQ(View(grid, 2).QualityFrameColor(), Color(rare.r, rare.g, rare.b, rare.a));
    EXPECT_TRUE(View(grid, 2).QualityIndicator->GetGameObject().ActiveSelf());
    // Under the artwork theme a Common item has no rarity mark.
    EXPECT_FALSE(View(grid, 3).QualityIndicator->GetGameObject().ActiveSelf());
    // While dragged out the cell hides its content, badge included.
    View(grid, 1).SetContentHidden(true);
    EXPECT_FALSE(BadgeShown(View(grid, 1)));
    // The number is hidden through its alpha, so this looks at the colour and not at the text.
    EXPECT_FLOAT_EQ(View(grid, 1).AmountText->GetColor().a, 0.0f);
}

TEST_F(InventoryGridTest, ASelectedHotbarCellWithoutArtworkDrawsTheGoldFrame) {
    UseTheme(false);
    Frame();
    auto& view = Cell(*canvas, "Hotbar 0", {100, 100});
    auto& background = Engine::UI::UiFactory::CreateUiObject("Selected", view.GetGameObject()).AddComponent<Engine::UI::Image>();
    // This part is optional: Cell() does not set it, so a test about selection has to add it.
    view.selectedBackground = &background;
    InventorySlot slot;
    ASSERT_TRUE(player->TryAddStackToSlot(0, ItemStack(plant.get(), 1)));
    ASSERT_TRUE(player->TryGetSlot(0, slot));
    view.SetSlot(slot);
    view.SetSelected(true);
    // Selection overrides the quality colour on the same graphic, and deselecting must bring the
    // tier's colour back.
    EXPECT_EQ(FrameColour(view), Color(1.0f, 0.84f, 0.36f, 1.0f));
    EXPECT_TRUE(background.Enabled());
    view.SetSelected(false);
    // The stack was made without naming a quality, and it counts as Common.
    const glm::vec4 common = qualities.GetTier(ItemQuality::Common).Color;
    EXPECT_EQ(FrameColour(view), Color(common.r, common.g, common.b, common.a));
    EXPECT_FALSE(background.Enabled());
}

TEST_F(InventoryGridTest, AQualityWithoutATierShowsTheFallbackFrameAndLogsOnce) {
    Engine::CaptureLogScope log;
    auto& view = Cell(*canvas, "Odd", {100, 100});
    // A quality the balance has no tier for, as an old or hand-edited save may carry.
    ASSERT_TRUE(player->TryAddStackToSlot(0, ItemStack(plant.get(), 1)));
    InventorySlot slot;
    ASSERT_TRUE(player->TryGetSlot(0, slot));
    // The fixture defines tiers for qualities 0 to 2, so 7 finds none.
    slot.MutableStack() = ItemStack(plant.get(), 1, static_cast<ItemQuality>(7));
    view.SetSlot(slot);
    // The same slot is set twice to show that the error is not repeated on a refresh.
    view.SetSlot(slot);
    EXPECT_EQ(view.QualityFrameColor(), InventorySlotView::CommonQualityFallbackColor);
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
}

TEST_F(InventoryGridTest, DragHighlightPrefersTheDropTarget) {
    auto& view = Cell(*canvas, "Cell", {100, 100});
    view.SetDragSourceHighlighted(true);
    // An ASSERT, because the lines below read through this pointer.
    ASSERT_NE(view.DragHighlightImage(), nullptr);
    EXPECT_EQ(view.DragHighlightImage()->GetColor(), InventorySlotView::DragSourceHighlightColor);
    view.SetDropTargetHighlighted(true);
    // Both highlights are on at this point, and the drop target's colour wins.
    EXPECT_EQ(view.DragHighlightImage()->GetColor(), InventorySlotView::DropTargetHighlightColor);
    view.SetDropTargetHighlighted(false);
    view.SetDragSourceHighlighted(false);
    EXPECT_FALSE(view.DragHighlightImage()->Enabled());
    // The highlight must remain the cell's last child, after the icon, count and frame.
    EXPECT_EQ(view.GetGameObject().GetTransform().Children().back(), &view.DragHighlightImage()->GetTransform());
}

} // namespace
