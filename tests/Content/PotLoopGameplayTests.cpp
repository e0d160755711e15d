#include <gtest/gtest.h>

#include "Support/ScriptedGameplay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "Support/TestBackends.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Input/DesktopInputMode.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Render/Screen.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Runtime/Environment/IGameClock.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/RectTransform.h"
#include "Engine/UI/Text/TextLabel.h"

namespace {

using Runtime::Plants::Growing::PlantPot;
using Runtime::Shop::PotPlacementMarker;

// The game as it starts, played through the pot loop with real key and mouse events (or
// touches in touch mode).
class PotLoopGameplayTest : public TestSupport::ScriptedGameplayTest {
protected:
    void PlayTheLoop();
};

void PotLoopGameplayTest::PlayTheLoop() {
    // The tutorial's bonus outputs of the bioroot machine, soil and a pea-shooter seed, taken
    // from its output chest.
    auto* director = scene->FindFirst<Runtime::Tutorial::Day1TutorialQuestDirector>(true);
    ASSERT_NE(director, nullptr);
    ASSERT_FALSE(installer->SceneBioRoots.empty());
    Runtime::Bioroot::BioRootProcessor& machine = *installer->SceneBioRoots.front();
    machine.EnsureBonusOutputs(&director->FeedBioRootBonusOutputs);
    Runtime::Bioroot::BioRootOutputStorage* chest = machine.ResolvedOutputStorage();
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(chest->TryWithdrawAllTo(inventory));
    EXPECT_EQ(Count("fertile_soil"), 1);
    EXPECT_EQ(Count("pea_shooter_seed"), 1);

    // An accelerator and a pot lying in the greenhouse, as a save of an older build
    // re-creates them; E takes each.
    auto& catalog = scene->Container()->Resolve<Infrastructure::Services::Save::SaveContentCatalog>();
    auto& factory = scene->Container()->Resolve<Runtime::Factory::ISceneObjectFactory>();
    auto& lying = scene->Container()->Resolve<Runtime::Interactable::Items::WorldItemsService>();
    // Where the shelf of those builds stood, by the potting bench's first pot.
    ASSERT_FALSE(installer->ScenePlantPots.empty());
    const glm::vec3 shelf = installer->ScenePlantPots.front()->GetTransform().Position() + glm::vec3(-0.65f, -0.02f, 2.3f);
    float along = 0.0f;
    for (const char* id : {"bio_catalyst", "laboratory_pot"}) {
        const Engine::Template* box = nullptr;
        ASSERT_TRUE(catalog.TryGetWorldItemTemplate(catalog.ResolveItem(id).get(), box)) << id;
        auto* item = factory.Spawn<Runtime::Interactable::Items::WorldItem>(box, shelf + glm::vec3(0, 0, along),
                                                                             glm::quat(1, 0, 0, 0), nullptr);
        ASSERT_NE(item, nullptr) << id;
        along += 0.6f;
        Frames(1);
        const glm::vec3 at = item->GetTransform().Position();
        StandAt({at.x + 1.1f, 0.1f, at.z});
        LookAt(item->GetGameObject());
        Interact("Подобрать");
        const auto left = lying.SpawnedItems();
        EXPECT_EQ(std::find(left.begin(), left.end(), item), left.end()) << id << " was taken";
    }
    EXPECT_EQ(Count("bio_catalyst"), 1);
    EXPECT_EQ(Count("laboratory_pot"), 1);

    // The pot onto the incubator bench: its places show while the pot is selected.
    Runtime::Shop::PotPlacementService& bench = *installer->PotPlacementService;
    PotPlacementMarker* marker = bench.Markers.front();
    EXPECT_EQ(marker->VisualState(), Runtime::Placement::PlacementVisualState::Hidden);
    Select("laboratory_pot");
    EXPECT_EQ(marker->VisualState(), Runtime::Placement::PlacementVisualState::Available);
    const glm::vec3 markerAt = marker->GetTransform().Position();
    StandAt({markerAt.x - 1.2f, 0.1f, markerAt.z});
    LookAt(marker->GetGameObject());
    Use("Поставить горшок");
    ASSERT_EQ(bench.PlacedPots().size(), 1u) << "the left button set the pot down";
    EXPECT_EQ(Count("laboratory_pot"), 0);
    PlantPot& pot = *bench.PlacedPots().front();
    Frames(2);

    // Pour, plant.
    Select("fertile_soil");
    LookAt(pot.GetGameObject());
    Use("Добавить почву");
    EXPECT_TRUE(pot.HasSoil());
    EXPECT_EQ(Count("fertile_soil"), 0);
    Select("pea_shooter_seed");
    Use("Посадить семена");
    EXPECT_TRUE(pot.HasSeed());
    EXPECT_EQ(Count("pea_shooter_seed"), 0);
    const int plantedStage = pot.CurrentStageIndex();

    // Skip most of its day: it grows through its stages but is not ripe yet.
    auto& clock = scene->Container()->Resolve<Runtime::Environment::IGameClock>();
    ASSERT_TRUE(clock.TrySkipHours(22.0f));
    Frames(2);
    EXPECT_FALSE(pot.IsReadyToHarvest());
    EXPECT_GT(pot.CurrentStageIndex(), plantedStage);
    EXPECT_GT(pot.GrowthProgress(), 0.9f);

    // The accelerator's three hours finish it and are used up.
    Select("bio_catalyst");
    LookAt(pot.GetGameObject());
    Use("Ускорить");
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_EQ(Count("bio_catalyst"), 0);

    // E takes the grown pea shooter out; the pot is empty again.
    Interact("Забрать растение");
    EXPECT_FALSE(pot.IsReadyToHarvest());
    EXPECT_FALSE(pot.HasSoil());
    ASSERT_EQ(Count("pea_shooter"), 1);

    // Out on the field, the left button plants it at the middle lane's first place.
    Runtime::Interactable::Target::PlantPlace::PlantPlace* place = nullptr;
    for (auto* candidate : installer->ScenePlantPlaces) {
        if (candidate && candidate->LaneIndex() == 2 && candidate->ColumnIndex() == 0) place = candidate;
    }
    ASSERT_NE(place, nullptr);
    Select("pea_shooter");
    const glm::vec3 placeAt = place->GetTransform().Position();
    StandAt({placeAt.x, 0.1f, placeAt.z + 2.0f});
    LookAt(place->GetGameObject());
    Use("Посадить растение");
    ASSERT_NE(place->CurrentPlant(), nullptr) << "the defender stands on the field";
    EXPECT_EQ(place->CurrentPlantItem()->Id, "pea_shooter");
    EXPECT_EQ(Count("pea_shooter"), 0);
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

TEST_F(PotLoopGameplayTest, FromTheSuppliesToADefenderOnTheFieldWithKeysAndMouse) {
    Start(false);
    PlayTheLoop();
}

TEST_F(PotLoopGameplayTest, FromTheSuppliesToADefenderOnTheFieldByTouch) {
    Start(true);
    PlayTheLoop();
}

} // namespace
