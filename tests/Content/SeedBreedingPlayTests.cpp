// The breeding road played in the Gameplay scene with real key, mouse and pointer events:
// E at the workbench, the inputs filled by a tap and by a drag, start and collect on the
// window's buttons, then the new seed grown in a pot, planted on the field and aimed at.
#include <gtest/gtest.h>

#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/ItemQualityTierConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/CanvasGroup.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/UI/PlantInspection/PlantInspectionView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSelection.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInputSlotView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingInventoryItemView.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogItemView.h"
#include "Runtime/UI/SeedBreeding/SeedCatalogStatView.h"
#include "Support/ScriptedGameplay.h"
#include "Support/TestBackends.h"

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;
using Runtime::UI::SeedBreeding::SeedBreedingWindow;

// Adds the breeding window and mouse gestures to the scripted gameplay fixture. A gesture books
// its events from the next frame on, then runs enough frames for them to arrive, so a check may
// follow it directly.
class SeedBreedingPlayTest : public TestSupport::ScriptedGameplayTest {
protected:
    SeedBreedingWindow* window = nullptr;

    void SetUp() override {
        // Comes first because the scene, installer and inventory used below belong to the started
        // game. A fatal failure in here keeps the test body from running.
        Start(false);
        window = scene->FindFirst<SeedBreedingWindow>(true);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(installer->SeedBreedingWorkbench, nullptr);
        // The test puts items into slots by number, so nothing from the start may be left in them.
        inventory->Clear();
        // As day two's cross step does.
        scene->Container()->Resolve<Runtime::SeedBreeding::ISeedBreedingAccessPolicy>().SetUnlocked(true);
    }

    const InventoryItemConfig* Known(const std::string& id) const {
        return scene->Container()->Resolve<Runtime::SeedBreeding::SeedBreedingService>().Catalog().FindKnownItem(id);
    }

    // ---- On the window, with the mouse ----

    static glm::vec2 Centre(const Engine::Component& component) {
        // Corners 0 and 2 lie opposite each other, so their mean is the middle: (100, 50) and
        // (180, 90) give (140, 70). The component needs a RectTransform, which is not checked
        // here.
        const auto corners = component.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    void Tap(const Engine::Component& component) {
        const int f = Next();
        // Move and press share one frame and the release comes in the next. The third frame run
        // afterwards lets the window react before the test looks at it.
        script->MoveMouseTo(f, Centre(component)).MouseButtonDown(f, 0).MouseButtonUp(f + 1, 0);
        Frames(3);
    }
    // Picks up, moves past the drag threshold, over the target, and lets go there.
    void DragOnto(const Engine::Component& from, const Engine::Component& to) {
        const glm::vec2 start = Centre(from), end = Centre(to);
        const int f = Next();
        // The first move covers 30 by 30, about 42 units, to turn the press into a drag. The
        // pointer then reaches the target one frame before the release, and the last of the five
        // frames lets the drop take effect.
        script->MoveMouseTo(f, start)
            .MouseButtonDown(f, 0)
            .MoveMouseTo(f + 1, start + glm::vec2(30, -30))
            .MoveMouseTo(f + 2, end)
            .MouseButtonUp(f + 3, 0);
        Frames(5);
    }
    // A missing label gives "(none)" and not an empty string, so a check for empty text fails on
    // it too.
    static std::string Text(const Engine::UI::TextLabel* label) { return label != nullptr ? label->Text() : "(none)"; }
};

TEST_F(SeedBreedingPlayTest, ACrossByPointerGrowsIntoAFrostPeaShooterWhoseCardShowsWhenAimedAt) {
    const InventoryItemConfig* pea = Known("pea_shooter_seed");
    const InventoryItemConfig* culture = Known("frost_gene_culture");
    const InventoryItemConfig* frost = Known("frost_pea_shooter_seed");
    ASSERT_NE(pea, nullptr);
    ASSERT_NE(culture, nullptr);
    ASSERT_NE(frost, nullptr);
    auto& service = scene->Container()->Resolve<Runtime::SeedBreeding::SeedBreedingService>();
    // The seed must start out undiscovered: the unknown prediction and the later discovery both
    // depend on it.
    EXPECT_FALSE(service.IsSeedDiscovered(frost));
    auto& resources = host->Get<Engine::IResources>();
    // The pot and soil are for the growing part later. The breeding inputs sit in slots 8 and 9,
    // away from the front, so that a mix-up of cell number and slot number would show.
    inventory->RestoreSlot(0, resources.Load<InventoryItemConfig>("Items/Pots/LaboratoryPot").get(), 1);
    inventory->RestoreSlot(1, resources.Load<InventoryItemConfig>("Items/Resources/FertileSoil").get(), 1);
    inventory->RestoreSlot(8, pea, 1);
    inventory->RestoreSlot(9, culture, 1);

    // E at the bench in the greenhouse opens the window and frees the pointer.
    auto& workbench = *installer->SeedBreedingWorkbench;
    const glm::vec3 benchAt = workbench.GetTransform().Position();
    StandAt({benchAt.x, 0.1f, benchAt.z - 1.0f});
    LookAt(workbench.GetGameObject());
    Press(Engine::KeyCode::E);
    ASSERT_TRUE(window->IsOpen()) << "E at the workbench opens the breeding window";

    // A tap on the seed's cell, then on donor A.
    auto& seedCell = *window->InventoryViews[0];
    auto& cultureCell = *window->InventoryViews[1];
    // The window's first two cells show slots 8 and 9, so the pot and soil in slots 0 and 1 have
    // no cell before them. The selection below is checked against these slot numbers.
    ASSERT_EQ(seedCell.InventorySlotIndex(), 8);
    ASSERT_EQ(cultureCell.InventorySlotIndex(), 9);
    Tap(seedCell);
    Tap(*window->BaseSeedSlot);
    EXPECT_EQ(window->InputSelection().BaseSeedSlotIndex(), 8);
    EXPECT_TRUE(seedCell.ReservedRoot->ActiveSelf());
    EXPECT_EQ(window->GetReservationLabel(8), "ДОНОР A");
    // The stack held one seed and donor A has reserved it, so nothing is left to pick from this
    // cell.
    EXPECT_FALSE(seedCell.Button->IsInteractable()) << "its only seed is taken";
    // The culture tapped onto the reagent is refused; dragged onto donor B it is taken.
    Tap(cultureCell);
    Tap(*window->EnhancerSlot);
    EXPECT_EQ(Text(window->FeedbackText), "Этот предмет не подходит для выбранного слота.");
    // -1 means no slot chosen: the refusal gives a message and leaves the reagent empty, which the
    // crossing does not need.
    EXPECT_EQ(window->InputSelection().EnhancerSlotIndex(), -1);
    DragOnto(cultureCell, *window->MaterialSlot);
    EXPECT_EQ(window->InputSelection().MaterialSlotIndex(), 9);
    EXPECT_EQ(window->GetReservationLabel(9), "ДОНОР B");
    // The accepted drop also clears the refusal message left by the tap before it.
    EXPECT_EQ(Text(window->FeedbackText), "");
    EXPECT_EQ(Text(window->PredictionNameText), "РЕЗУЛЬТАТ НЕИЗВЕСТЕН");
    ASSERT_TRUE(window->StartButton->IsInteractable());

    Tap(*window->StartButton);
    ASSERT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Processing);
    // Starting takes both inputs out of the inventory, one of each, so none remain.
    EXPECT_EQ(inventory->CountItem(pea), 0);
    EXPECT_EQ(inventory->CountItem(culture), 0);

    // Six game hours on, the first card offers the result; a tap on it collects.
    auto& clock = scene->Container()->Resolve<Runtime::Environment::IGameClock>();
    ASSERT_TRUE(clock.TrySkipHours(6.0f));
    // The skip moves the clock at once; the two frames let the workbench and its card catch up
    // with the new time.
    Frames(2);
    ASSERT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Ready);
    EXPECT_EQ(Text(window->ProcessCards[0].ActionText), "Забрать");
    Tap(*window->ProcessCards[0].Action);
    EXPECT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Idle);
    // One crossing yields two seeds. One is planted below and the other must still be there
    // afterwards.
    EXPECT_EQ(inventory->CountItem(frost), 2);
    EXPECT_TRUE(service.IsSeedDiscovered(frost));
    EXPECT_TRUE(window->CatalogViews[1]->IsUnlocked()) << "the catalogue shows the frost pea shooter found";
    // The window is closed before the walk to the bench, as the clicks that follow are meant for
    // the scene.
    Tap(*window->CloseButton);
    ASSERT_FALSE(window->IsOpen());

    // The pot onto the incubator bench, soil, the new seed; it grows in its thirty hours.
    Runtime::Shop::PotPlacementService& bench = *installer->PotPlacementService;
    Runtime::Shop::PotPlacementMarker* marker = bench.Markers.front();
    Select("laboratory_pot");
    const glm::vec3 markerAt = marker->GetTransform().Position();
    StandAt({markerAt.x - 1.2f, 0.1f, markerAt.z});
    LookAt(marker->GetGameObject());
    Click();
    ASSERT_EQ(bench.PlacedPots().size(), 1u);
    Runtime::Plants::Growing::PlantPot& pot = *bench.PlacedPots().front();
    // The pot has just been put into the scene, so it gets two frames before the test aims at it.
    Frames(2);
    Select("fertile_soil");
    LookAt(pot.GetGameObject());
    Click();
    ASSERT_TRUE(pot.HasSoil());
    // The aim stays on the pot from here through the harvest, so the seed and the later key press
    // need no new LookAt.
    Select("frost_pea_shooter_seed");
    Click();
    ASSERT_TRUE(pot.HasSeed());
    EXPECT_EQ(inventory->CountItem(frost), 1);
    // One hour more than the thirty it needs, so the check does not hang on the exact moment of
    // ripening.
    ASSERT_TRUE(clock.TrySkipHours(31.0f));
    Frames(2);
    ASSERT_TRUE(pot.IsReadyToHarvest());
    Press(Engine::KeyCode::E);
    // Items are matched by address here and on the field, so this load must give the same object
    // that the pot handed out.
    const auto* grown = resources.Load<InventoryItemConfig>("Items/Plants/FrostPeaShooter").get();
    ASSERT_EQ(inventory->CountItem(grown), 1) << "E takes the grown plant out of the pot";

    // Planted at the middle lane's first place; aimed at, the card names it.
    Runtime::Interactable::Target::PlantPlace::PlantPlace* place = nullptr;
    for (auto* candidate : installer->ScenePlantPlaces) {
        // Lanes and columns count from zero, so lane 2 is the third. Empty entries are skipped,
        // and the place stays null if nothing matches, which the assertion below catches.
        if (candidate != nullptr && candidate->LaneIndex() == 2 && candidate->ColumnIndex() == 0) place = candidate;
    }
    ASSERT_NE(place, nullptr);
    Select("frost_pea_shooter");
    const glm::vec3 placeAt = place->GetTransform().Position();
    StandAt({placeAt.x, 0.1f, placeAt.z + 2.0f});
    LookAt(place->GetGameObject());
    Click();
    ASSERT_NE(place->CurrentPlant(), nullptr);
    // Both sides are brought to the base item type, so the comparison is between two pointers of
    // one type.
    EXPECT_EQ(static_cast<const InventoryItemConfig*>(place->CurrentPlantItem()), grown);
    EXPECT_EQ(inventory->CountItem(grown), 0);

    auto& card = *scene->FindFirst<Runtime::UI::PlantInspection::PlantInspectionView>(true);
    // The aim moves from the place to the plant standing on it, since the card belongs to the
    // plant.
    LookAt(place->CurrentPlant()->GetGameObject());
    ASSERT_TRUE(card.IsShown()) << "aiming at the planted defender shows its card";
    EXPECT_EQ(static_cast<const InventoryItemConfig*>(card.ShownItem()), grown);
    EXPECT_FLOAT_EQ(card.CanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(Text(card.NameText), "Ледяной горохострел");
    EXPECT_EQ(Text(card.QualityText), "Обычное");
    // The expected colour comes from the quality service, so a change to the tier's colour does
    // not break the test. Text and bar must both match it exactly, alpha included.
    const glm::vec4 tier =
        scene->Container()->Resolve<Runtime::Inventory::ItemQualityService>().GetTier(ItemQuality::Common).Color;
    const Engine::UI::Color shown = card.QualityText->GetColor();
    EXPECT_EQ(glm::vec4(shown.r, shown.g, shown.b, shown.a), tier);
    const Engine::UI::Color bar = card.QualityBar->GetColor();
    EXPECT_EQ(glm::vec4(bar.r, bar.g, bar.b, bar.a), tier);
    EXPECT_EQ(Text(card.FeatureText), "Замедляет зомби, в которых попадает.");
    // The pea shooter's build in ice: 1 damage a second, seven cells, 20 health, unhurt.
    EXPECT_EQ(Text(card.DamageStat->ValueText), "1 / 15");
    // 1000 ms between attacks is one a second, which with 1 damage each gives the rate named
    // above.
    EXPECT_EQ(Text(card.AttackSpeedStat->ValueText), "1000 мс");
    EXPECT_EQ(Text(card.RangeStat->ValueText), "7 клеток");
    EXPECT_EQ(Text(card.HealthStat->ValueText), "20 / 20 HP");
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

} // namespace
