// Renders the breeding window in its three phases with the catalogue beside them, and the
// plant card over the garden, in Russian and in English, each checked by its pixels.
#include <string>

#include <gtest/gtest.h>
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/DI/Container.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogDetailsView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"
#include "Engine/UI/Controls/Button.h"
#include "Support/EnterGameplay.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;

// Runs its tests at 1280 by 720 once per language parameter. The checks look at pixels inside the
// boxes of named elements and compare no strings, so the same body serves both languages.
class SeedBreedingScreenshots
    : public TestSupport::GameplayScreenTest<1280, 720, ::testing::TestWithParam<const char*>> {
protected:
    // The base may skip or fail before there is a scene, and then the language is left alone.
    // Otherwise it is set before the test body draws its first picture.
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Runtime::Localization::GameLocalization::SetPreviewLanguage(GetParam());
    }
    // The preview language is static and would carry over, so a run in English puts Russian back
    // for the tests after it.
    void TearDown() override {
        GameplayScreenTest::TearDown();
        Runtime::Localization::GameLocalization::SetPreviewLanguage(Runtime::Localization::GameLocalization::Russian);
    }
    // Adds the language to the name, as in "ready-en", so the two runs do not overwrite each
    // other's pictures. The picture is then repacked with its size into the type the pixel checks
    // take.
    TestSupport::Screenshot Shot(const std::string& name) {
        const Picture picture = Shoot(name + "-" + GetParam());
        TestSupport::Screenshot shot;
        shot.Width = Width;
        shot.Height = Height;
        shot.Pixels = picture.Pixels;
        return shot;
    }
    // The object must have a RectTransform, because the result is dereferenced without a check.
    TestSupport::PixelBox Box(Engine::GameObject& go) const {
        return TestSupport::ScreenBox(*go.GetComponent<Engine::UI::RectTransform>(), Height);
    }
    // The middle of a stat bar's value, so the box shows the text on one colour of the bar.
    TestSupport::PixelBox Middle(const Runtime::UI::SeedBreeding::SeedCatalogStatView& stat) const {
        // Keeps the middle third of the width and the full height. A box at 300 that is 90 wide
        // becomes one at 330 that is 30 wide.
        const TestSupport::PixelBox box = Box(stat.ValueText->GetGameObject());
        return {box.Left + box.Width / 3, box.Top, box.Width / 3, box.Height};
    }
};

// Takes one cross from choosing the inputs to the finished seed, with a picture in each phase. The
// order matters, since each phase can be reached only from the one before it.
TEST_P(SeedBreedingScreenshots, TheWindowsThreePhasesAndTheCatalogueRead) {
    // Past the first day's tutorial, which holds the clock until the defenders are planted.
    TestSupport::SetTutorialAside(*scene_);
    auto& c = *scene_->Container();
    auto* window = scene_->FindFirst<Runtime::UI::SeedBreeding::SeedBreedingWindow>(true);
    auto* workbench = scene_->FindFirst<Runtime::SeedBreeding::SeedBreedingWorkbench>(true);
    ASSERT_NE(window, nullptr);
    auto& inventory = c.Resolve<Runtime::Inventory::Inventory>();
    c.Resolve<Runtime::SeedBreeding::ISeedBreedingAccessPolicy>().SetUnlocked(true);  // as day two's cross step does
    const auto& catalog = c.Resolve<Runtime::SeedBreeding::SeedBreedingService>().Catalog();
    const auto* seed = catalog.FindKnownItem("pea_shooter_seed");
    const auto* culture = catalog.FindKnownItem("frost_gene_culture");
    ASSERT_NE(culture, nullptr);
    // More than one of each, so the stacks are not used up when one seed and one culture are
    // reserved.
    inventory.RestoreSlot(8, seed, 4, ItemQuality::Common);
    inventory.RestoreSlot(9, culture, 2, ItemQuality::Common);
    window->Show(*workbench);
    window->AssignInput(Runtime::UI::SeedBreeding::SeedBreedingInputType::BaseSeed, 8);
    window->AssignInput(Runtime::UI::SeedBreeding::SeedBreedingInputType::GeneticMaterial, 9);
    // Lets a few frames pass so the layout and texts are up to date before the picture is taken.
    Step(3);
    const auto configuration = Shot("configuration");
    EXPECT_TRUE(
        TestSupport::TextContrastAtLeast(configuration, Box(window->PredictionNameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(configuration, Box(window->CatalogViews[0]->GetGameObject())))
        << "the pea shooter is found";
    // The figures read on the track (the damage bar is nearly empty) and on the fill (the
    // range bar is full).
    const auto& details = *window->CatalogDetailsView;
    // The small figures are held to a stricter contrast, 4.5, than the names at 3. The damage and
    // range bars between them cover both backgrounds a figure can lie on.
    for (auto* stat : {details.DamageStat, details.RangeStat}) {
        SCOPED_TRACE(stat->ValueText->Text());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(configuration, Middle(*stat), 4.5f));
    }
    // A locked card's price fits its button beside the coin.
    for (std::size_t i = 1; i < window->ProcessCards.size(); ++i) {
        const auto& card = window->ProcessCards[i];
        SCOPED_TRACE(card.ActionText->Text());
        ASSERT_TRUE(card.Coin->ActiveInHierarchy());
        const TestSupport::PixelBox coin = Box(*card.Coin);
        const TestSupport::PixelBox button = Box(card.Action->GetGameObject());
        const TestSupport::PixelBox label = Box(card.ActionText->GetGameObject());
        // Pixels per layout unit. The box is measured in pixels and the text's preferred width in
        // units, so one has to be converted before they are compared.
        const float scale = static_cast<float>(label.Width) / 
            card.ActionText->GetComponent<Engine::UI::RectTransform>()->Size().x;
        const float inked = card.ActionText->GetPreferredValues().x * scale;
        // The text is centred in its label, so half of the free width lies to its left. With a
        // label 120 pixels wide, 160 units across, the scale is 0.75, and a text of 100 units
        // takes 75 pixels and starts 22.5 in.
        const float left = static_cast<float>(label.Left) + (static_cast<float>(label.Width) - inked) * 0.5f;
        EXPECT_GE(left, static_cast<float>(coin.Right())) << "the text clears the coin";
        EXPECT_LE(left + inked, static_cast<float>(button.Right()));
        // The coin itself must not stick out of the button on the left.
        EXPECT_GE(coin.Left, button.Left);
    }

    window->StartBreeding();
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Processing);
    // Half of the six hours, so the picture shows a cross well under way.
    ASSERT_TRUE(c.Resolve<Runtime::Environment::IGameClock>().TrySkipHours(3.0f));
    Step(8); // past the cards' tenth of a second
    const auto processing = Shot("processing");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(processing, Box(window->RemainingText->GetGameObject()), 3.0f));

    // Three hours and four make seven, past the six the cross takes. The phase is checked before
    // the next step, so the skip itself has to finish the cross.
    ASSERT_TRUE(c.Resolve<Runtime::Environment::IGameClock>().TrySkipHours(4.0f));
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Ready);
    // The phase has changed, but the panel still needs frames to be drawn in its new state.
    Step(3);
    const auto ready = Shot("ready");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(ready, Box(window->ResultNameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(ready, Box(window->ResultIcon->GetGameObject())));
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(ready, Box(window->ProcessCards[0].ActionText->GetGameObject()), 3.0f))
        << "the card's collect reads on its button";
}

// Looks from a fixed place in the garden, so the card is checked against the scene's own picture
// behind it and not against a plain background.
TEST_P(SeedBreedingScreenshots, TheCardShowsOverTheGarden) {
    StandAt({0, 0, 6}, 180.0f, 10.0f);
    auto* card = scene_->FindFirst<Runtime::UI::PlantInspection::PlantInspectionView>(true);
    ASSERT_NE(card, nullptr);
    // Keeps the config loaded while the card uses the bare pointer taken from it.
    const auto plant =
        host_->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/PeaShooter");
    // The plant exists only to supply live health, 15 of 20. The card is shown directly, so
    // nothing has to aim at it.
    auto& live = scene_->CreateGameObject("Aimed Plant").AddComponent<Runtime::Plants::Core::BasePlant>();
    live.MaxHealth = 20.0f;
    live.CurrentHealth = 15.0f;
    card->Show(plant.get(), ItemQuality::Epic, &live);
    Step(3);
    const auto shot = Shot("card");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(card->NameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(shot, Box(card->Icon->GetGameObject())));
    for (auto* stat : {card->DamageStat, card->RangeStat}) {
        SCOPED_TRACE(stat->ValueText->Text());
        EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Middle(*stat), 4.5f));
    }
}

// Two tests in two languages make four runs and eight pictures: three phases and one card for each
// language.
INSTANTIATE_TEST_SUITE_P(Languages, SeedBreedingScreenshots, ::testing::Values("ru", "en"));

} // namespace
