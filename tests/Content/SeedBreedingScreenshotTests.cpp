// Renders the breeding window in its three phases with the catalogue beside them, and the
// plant card over the garden, in Russian and in English, each checked by its pixels.
#include <string>

#include <gtest/gtest.h>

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
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Support/GameplayScreen.h"
#include "Support/UiScreenshotChecks.h"

namespace {

using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;

class SeedBreedingScreenshots
    : public TestSupport::GameplayScreenTest<1280, 720, ::testing::TestWithParam<const char*>> {
protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Runtime::Localization::GameLocalization::SetPreviewLanguage(GetParam());
    }
    void TearDown() override {
        GameplayScreenTest::TearDown();
        Runtime::Localization::GameLocalization::SetPreviewLanguage(Runtime::Localization::GameLocalization::Russian);
    }
    TestSupport::Screenshot Shot(const std::string& name) {
        const Picture picture = Shoot(name + "-" + GetParam());
        TestSupport::Screenshot shot;
        shot.Width = Width;
        shot.Height = Height;
        shot.Pixels = picture.Pixels;
        return shot;
    }
    TestSupport::PixelBox Box(Engine::GameObject& go) const {
        return TestSupport::ScreenBox(*go.GetComponent<Engine::UI::RectTransform>(), Height);
    }
};

TEST_P(SeedBreedingScreenshots, TheWindowsThreePhasesAndTheCatalogueRead) {
    auto& c = *scene_->Container();
    auto* window = scene_->FindFirst<Runtime::UI::SeedBreeding::SeedBreedingWindow>(true);
    auto* workbench = scene_->FindFirst<Runtime::SeedBreeding::SeedBreedingWorkbench>(true);
    ASSERT_NE(window, nullptr);
    auto& inventory = c.Resolve<Runtime::Inventory::Inventory>();
    const auto& catalog = c.Resolve<Runtime::SeedBreeding::SeedBreedingService>().Catalog();
    const auto* seed = catalog.FindKnownItem("pea_shooter_seed");
    const auto* culture = catalog.FindKnownItem("frost_gene_culture");
    ASSERT_NE(culture, nullptr);
    inventory.RestoreSlot(8, seed, 4, ItemQuality::Common);
    inventory.RestoreSlot(9, culture, 2, ItemQuality::Common);
    window->Show(*workbench);
    window->AssignInput(Runtime::UI::SeedBreeding::SeedBreedingInputType::BaseSeed, 8);
    window->AssignInput(Runtime::UI::SeedBreeding::SeedBreedingInputType::GeneticMaterial, 9);
    Step(3);
    const auto configuration = Shot("configuration");
    EXPECT_TRUE(
        TestSupport::TextContrastAtLeast(configuration, Box(window->PredictionNameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(configuration, Box(window->CatalogViews[0]->GetGameObject())))
        << "the pea shooter is found";

    window->StartBreeding();
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Processing);
    ASSERT_TRUE(c.Resolve<Runtime::Environment::IGameClock>().TrySkipHours(3.0f));
    Step(3);
    const auto processing = Shot("processing");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(processing, Box(window->RemainingText->GetGameObject()), 3.0f));

    ASSERT_TRUE(c.Resolve<Runtime::Environment::IGameClock>().TrySkipHours(4.0f));
    ASSERT_EQ(workbench->Phase(), SeedBreedingProcessPhase::Ready);
    Step(3);
    const auto ready = Shot("ready");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(ready, Box(window->ResultNameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(ready, Box(window->ResultIcon->GetGameObject())));
}

TEST_P(SeedBreedingScreenshots, TheCardShowsOverTheGarden) {
    StandAt({0, 0, 6}, 180.0f, 10.0f);
    auto* card = scene_->FindFirst<Runtime::UI::PlantInspection::PlantInspectionView>(true);
    ASSERT_NE(card, nullptr);
    const auto plant =
        host_->Get<Engine::IResources>().Load<Config::Inventory::Item::PlantItemConfig>("Items/Plants/PeaShooter");
    auto& live = scene_->CreateGameObject("Aimed Plant").AddComponent<Runtime::Plants::Core::BasePlant>();
    live.MaxHealth = 20.0f;
    live.CurrentHealth = 15.0f;
    card->Show(plant.get(), ItemQuality::Epic, &live);
    Step(3);
    const auto shot = Shot("card");
    EXPECT_TRUE(TestSupport::TextContrastAtLeast(shot, Box(card->NameText->GetGameObject()), 3.0f));
    EXPECT_TRUE(TestSupport::IconReads(shot, Box(card->Icon->GetGameObject())));
}

INSTANTIATE_TEST_SUITE_P(Languages, SeedBreedingScreenshots, ::testing::Values("ru", "en"));

} // namespace
