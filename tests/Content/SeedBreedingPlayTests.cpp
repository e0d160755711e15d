// The breeding road played in the Gameplay scene with real key, mouse and pointer events:
// E at the workbench, the inputs filled by a tap and by a drag, start and collect on the
// window's buttons, then the new seed grown in a pot, planted on the field and aimed at.
#include <gtest/gtest.h>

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
#include "Support/EnterGameplay.h"
#include "Support/TestBackends.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::ItemQuality;
using Runtime::SeedBreeding::SeedBreedingProcessPhase;
using Runtime::UI::SeedBreeding::SeedBreedingWindow;

// The game as the app starts it at 1280 x 720, past the main menu, on scripted input. The
// body is set down in front of each thing and the view turned onto it with mouse motion.
class SeedBreedingPlayTest : public ::testing::Test {
protected:
    std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("garden-breeding-play-" + std::to_string(getpid()));
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();
    std::unique_ptr<Engine::Host> host;
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
    Engine::Scene* scene = nullptr;
    Runtime::Installers::GameplayInstaller* installer = nullptr;
    Runtime::Player::PlayerMove* body = nullptr;
    Runtime::Player::Interactor* player = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    SeedBreedingWindow* window = nullptr;

    void SetUp() override {
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::SetSize(1280, 720);
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Engine::InputSystem::Install(*host, script);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        scene = host->Scenes().ActiveScene();
        ASSERT_NE(scene, nullptr);
        TestSupport::EnterGameplay(*scene);
        Frames(30);
        installer = scene->FindFirst<Runtime::Installers::GameplayInstaller>(true);
        body = scene->FindFirst<Runtime::Player::PlayerMove>();
        player = scene->FindFirst<Runtime::Player::Interactor>();
        window = scene->FindFirst<SeedBreedingWindow>(true);
        ASSERT_NE(installer, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(player, nullptr);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(installer->SeedBreedingWorkbench, nullptr);
        inventory = player->Inventory();
        ASSERT_NE(inventory, nullptr);
        inventory->Clear();
    }
    void TearDown() override {
        host.reset();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::Screen::Reset();
        std::filesystem::remove_all(data);
    }

    void Frames(int count) { host->RunFrames(count, Frame); }
    int Next() const { return script->NextFrame(); }
    const InventoryItemConfig* Known(const std::string& id) const {
        return scene->Container()->Resolve<Runtime::SeedBreeding::SeedBreedingService>().Catalog().FindKnownItem(id);
    }
    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& entry : log->Sink().Entries()) {
            if (entry.Level == Engine::LogLevel::Error || entry.Level == Engine::LogLevel::Exception) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    // ---- In the world ----

    void StandAt(const glm::vec3& feet) {
        body->GetTransform().SetPosition(feet);
        Frames(10);
    }
    // How far the view is off a point: yaw and pitch in degrees.
    glm::vec2 AimError(const glm::vec3& point) const {
        const glm::vec3 to = point - player->PlayerCamera()->GetTransform().Position();
        const glm::vec3 forward = body->GetTransform().Forward();
        const float yaw = std::remainder(glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z)), 360.0f);
        const float pitch = glm::degrees(std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z))) - body->Pitch();
        return {yaw, pitch};
    }
    void LookAt(const glm::vec3& point) {
        ASSERT_NE(player->PlayerCamera(), nullptr);
        const float degreesPerCount = 0.1f * body->MouseSensitivity;
        for (int i = 0; i < 240; ++i) {
            const glm::vec2 error = AimError(point);
            if (std::fabs(error.x) < 0.15f && std::fabs(error.y) < 0.15f) return;
            script->MoveMouseBy(Next(), glm::vec2(error.x, -error.y) * (0.6f / degreesPerCount));
            Frames(1);
        }
        FAIL() << "the view did not settle on the point: is the pointer captured?";
    }
    void LookAt(const Engine::GameObject& object) {
        const auto* collider = object.GetComponent<Engine::Collider>();
        ASSERT_NE(collider, nullptr) << object.Name();
        LookAt(collider->GetBounds().Center);
        Frames(12); // the hover refresh
    }
    void Press(Engine::KeyCode key) {
        script->PressKey(Next(), key);
        Frames(3);
    }
    void Click() {
        script->Click(Next());
        Frames(3);
    }
    // The hotbar key of the slot holding the item.
    void Select(const std::string& itemId) {
        for (int slot = 0; slot < inventory->SelectableSlotsCount(); ++slot) {
            Runtime::Inventory::InventorySlot held;
            if (inventory->TryGetSlot(slot, held) && !held.IsEmpty() && held.Stack().Item()->Id == itemId) {
                Press(static_cast<Engine::KeyCode>(static_cast<int>(Engine::KeyCode::Alpha1) + slot));
                ASSERT_EQ(inventory->SelectedSlotIndex(), slot);
                return;
            }
        }
        FAIL() << "no hotbar slot holds " << itemId;
    }

    // ---- On the window, with the mouse ----

    static glm::vec2 Centre(const Engine::Component& component) {
        const auto corners = component.GetComponent<Engine::UI::RectTransform>()->GetWorldCorners();
        return glm::vec2(corners[0] + corners[2]) * 0.5f;
    }
    void Tap(const Engine::Component& component) {
        const int f = Next();
        script->MoveMouseTo(f, Centre(component)).MouseButtonDown(f, 0).MouseButtonUp(f + 1, 0);
        Frames(3);
    }
    // Picks up, moves past the drag threshold, over the target, and lets go there.
    void DragOnto(const Engine::Component& from, const Engine::Component& to) {
        const glm::vec2 start = Centre(from), end = Centre(to);
        const int f = Next();
        script->MoveMouseTo(f, start)
            .MouseButtonDown(f, 0)
            .MoveMouseTo(f + 1, start + glm::vec2(30, -30))
            .MoveMouseTo(f + 2, end)
            .MouseButtonUp(f + 3, 0);
        Frames(5);
    }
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
    EXPECT_FALSE(service.IsSeedDiscovered(frost));
    auto& resources = host->Get<Engine::IResources>();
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
    ASSERT_EQ(seedCell.InventorySlotIndex(), 8);
    ASSERT_EQ(cultureCell.InventorySlotIndex(), 9);
    Tap(seedCell);
    Tap(*window->BaseSeedSlot);
    EXPECT_EQ(window->InputSelection().BaseSeedSlotIndex(), 8);
    EXPECT_TRUE(seedCell.ReservedRoot->ActiveSelf());
    EXPECT_EQ(window->GetReservationLabel(8), "ДОНОР A");
    EXPECT_FALSE(seedCell.Button->IsInteractable()) << "its only seed is taken";
    // The culture tapped onto the reagent is refused; dragged onto donor B it is taken.
    Tap(cultureCell);
    Tap(*window->EnhancerSlot);
    EXPECT_EQ(Text(window->FeedbackText), "Этот предмет не подходит для выбранного слота.");
    EXPECT_EQ(window->InputSelection().EnhancerSlotIndex(), -1);
    DragOnto(cultureCell, *window->MaterialSlot);
    EXPECT_EQ(window->InputSelection().MaterialSlotIndex(), 9);
    EXPECT_EQ(window->GetReservationLabel(9), "ДОНОР B");
    EXPECT_EQ(Text(window->FeedbackText), "");
    EXPECT_EQ(Text(window->PredictionNameText), "РЕЗУЛЬТАТ НЕИЗВЕСТЕН");
    ASSERT_TRUE(window->StartButton->IsInteractable());

    Tap(*window->StartButton);
    ASSERT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Processing);
    EXPECT_EQ(inventory->CountItem(pea), 0);
    EXPECT_EQ(inventory->CountItem(culture), 0);

    // Six game hours on, the first card offers the result; a tap on it collects.
    auto& clock = scene->Container()->Resolve<Runtime::Environment::IGameClock>();
    ASSERT_TRUE(clock.TrySkipHours(6.0f));
    Frames(2);
    ASSERT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Ready);
    EXPECT_EQ(Text(window->ProcessCards[0].ActionText), "Забрать");
    Tap(*window->ProcessCards[0].Action);
    EXPECT_EQ(workbench.Phase(), SeedBreedingProcessPhase::Idle);
    EXPECT_EQ(inventory->CountItem(frost), 2);
    EXPECT_TRUE(service.IsSeedDiscovered(frost));
    EXPECT_TRUE(window->CatalogViews[1]->IsUnlocked()) << "the catalogue shows the frost pea shooter found";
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
    Frames(2);
    Select("fertile_soil");
    LookAt(pot.GetGameObject());
    Click();
    ASSERT_TRUE(pot.HasSoil());
    Select("frost_pea_shooter_seed");
    Click();
    ASSERT_TRUE(pot.HasSeed());
    EXPECT_EQ(inventory->CountItem(frost), 1);
    ASSERT_TRUE(clock.TrySkipHours(31.0f));
    Frames(2);
    ASSERT_TRUE(pot.IsReadyToHarvest());
    Press(Engine::KeyCode::E);
    const auto* grown = resources.Load<InventoryItemConfig>("Items/Plants/FrostPeaShooter").get();
    ASSERT_EQ(inventory->CountItem(grown), 1) << "E takes the grown plant out of the pot";

    // Planted at the middle lane's first place; aimed at, the card names it.
    Runtime::Interactable::Target::PlantPlace::PlantPlace* place = nullptr;
    for (auto* candidate : installer->ScenePlantPlaces) {
        if (candidate != nullptr && candidate->LaneIndex() == 2 && candidate->ColumnIndex() == 0) place = candidate;
    }
    ASSERT_NE(place, nullptr);
    Select("frost_pea_shooter");
    const glm::vec3 placeAt = place->GetTransform().Position();
    StandAt({placeAt.x, 0.1f, placeAt.z + 2.0f});
    LookAt(place->GetGameObject());
    Click();
    ASSERT_NE(place->CurrentPlant(), nullptr);
    EXPECT_EQ(static_cast<const InventoryItemConfig*>(place->CurrentPlantItem()), grown);
    EXPECT_EQ(inventory->CountItem(grown), 0);

    auto& card = *scene->FindFirst<Runtime::UI::PlantInspection::PlantInspectionView>(true);
    LookAt(place->CurrentPlant()->GetGameObject());
    ASSERT_TRUE(card.IsShown()) << "aiming at the planted defender shows its card";
    EXPECT_EQ(static_cast<const InventoryItemConfig*>(card.ShownItem()), grown);
    EXPECT_FLOAT_EQ(card.CanvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(Text(card.NameText), "Ледяной горохострел");
    EXPECT_EQ(Text(card.QualityText), "Обычное");
    const glm::vec4 tier =
        scene->Container()->Resolve<Runtime::Inventory::ItemQualityService>().GetTier(ItemQuality::Common).Color;
    const Engine::UI::Color shown = card.QualityText->GetColor();
    EXPECT_EQ(glm::vec4(shown.r, shown.g, shown.b, shown.a), tier);
    const Engine::UI::Color bar = card.QualityBar->GetColor();
    EXPECT_EQ(glm::vec4(bar.r, bar.g, bar.b, bar.a), tier);
    EXPECT_EQ(Text(card.FeatureText), "Замедляет зомби, в которых попадает.");
    // The pea shooter's build in ice: 1 damage a second, seven cells, 20 health, unhurt.
    EXPECT_EQ(Text(card.DamageStat->ValueText), "1 / 15");
    EXPECT_EQ(Text(card.AttackSpeedStat->ValueText), "1000 мс");
    EXPECT_EQ(Text(card.RangeStat->ValueText), "7 клеток");
    EXPECT_EQ(Text(card.HealthStat->ValueText), "20 / 20 HP");
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

} // namespace
