#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "Support/TestBackends.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"
#include "Engine/Input/ScriptedInputBackend.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Render/Camera.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Core/BasePlant.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

using Runtime::Plants::Growing::PlantPot;
using Runtime::Shop::PotPlacementMarker;

// The game as it starts, played through the pot loop with real key and mouse events: the
// body is set down in front of each thing (there is no path-finding to walk it there), the
// view is turned onto it with mouse motion, and keys and buttons do the rest.
class PotLoopGameplayTest : public ::testing::Test {
protected:
    std::filesystem::path data = std::filesystem::temp_directory_path() / ("garden-pot-loop-" + std::to_string(getpid()));
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();
    std::unique_ptr<Engine::Host> host;
    std::shared_ptr<Engine::ScriptedInputBackend> script = std::make_shared<Engine::ScriptedInputBackend>();
    Engine::Scene* scene = nullptr;
    Runtime::Installers::GameplayInstaller* installer = nullptr;
    Runtime::Player::PlayerMove* body = nullptr;
    Runtime::Player::Interactor* player = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;

    void SetUp() override {
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        Engine::HostOptions options;
        options.DataDirectory = data.string();
        host = std::make_unique<TestSupport::PhysicsHost>(options);
        Engine::InputSystem::Install(*host, script);
        Content::RegisterGameContent(*host);
        Engine::Host::RunLoadHooks();
        host->Scenes().LoadScene("Gameplay");
        scene = host->Scenes().ActiveScene();
        TestSupport::EnterGameplay(*scene);
        Frames(30);
        installer = scene->FindFirst<Runtime::Installers::GameplayInstaller>(true);
        body = scene->FindFirst<Runtime::Player::PlayerMove>();
        player = scene->FindFirst<Runtime::Player::Interactor>();
        ASSERT_NE(installer, nullptr);
        ASSERT_NE(body, nullptr);
        ASSERT_NE(player, nullptr);
        inventory = player->Inventory();
        ASSERT_NE(inventory, nullptr);
    }
    void TearDown() override {
        host.reset();
        Infrastructure::Services::Inputs::DesktopPointer::Shutdown();
        Engine::Host::ResetLoadHooksForTests();
        Engine::RenderSettings::Reset();
        std::filesystem::remove_all(data);
    }

    void Frames(int count) { host->RunFrames(count, Frame); }
    int Next() const { return script->NextFrame(); }

    std::vector<std::string> Problems() const {
        std::vector<std::string> found;
        for (const auto& entry : log->Sink().Entries()) {
            if (entry.Level == Engine::LogLevel::Error || entry.Level == Engine::LogLevel::Exception) {
                found.push_back(entry.Message);
            }
        }
        return found;
    }

    // Sets the body down on its feet, then lets it settle.
    void StandAt(const glm::vec3& feet) {
        body->GetTransform().SetPosition(feet);
        Frames(10);
    }

    // Turns the view onto a point with mouse motion, correcting each frame from what the
    // camera shows: yaw turns the body, pitch the camera root.
    void LookAt(const glm::vec3& point) {
        const float degreesPerCount = 0.1f * body->MouseSensitivity;
        for (int i = 0; i < 240; ++i) {
            const Engine::Camera* camera = player->PlayerCamera();
            ASSERT_NE(camera, nullptr);
            const glm::vec3 to = point - camera->GetTransform().Position();
            const glm::vec3 forward = body->GetTransform().Forward();
            float yawError = glm::degrees(std::atan2(to.x, to.z) - std::atan2(forward.x, forward.z));
            yawError = std::remainder(yawError, 360.0f);
            const float pitchError =
                glm::degrees(std::atan2(-to.y, std::sqrt(to.x * to.x + to.z * to.z))) - body->Pitch();
            if (std::fabs(yawError) < 0.15f && std::fabs(pitchError) < 0.15f) return;
            script->MoveMouseBy(Next(), glm::vec2(yawError, -pitchError) * (0.6f / degreesPerCount));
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
    int Count(const std::string& itemId) const {
        int count = 0;
        for (int slot = 0; slot < inventory->SlotsLength(); ++slot) {
            Runtime::Inventory::InventorySlot held;
            if (inventory->TryGetSlot(slot, held) && !held.IsEmpty() && held.Stack().Item()->Id == itemId) {
                count += held.Stack().Amount();
            }
        }
        return count;
    }
};

TEST_F(PotLoopGameplayTest, FromTheShelfToADefenderOnTheFieldWithKeysAndMouse) {
    // The shelf: two soil, two pea-shooter seeds, an accelerator, a pot; E takes each.
    std::vector<Runtime::Interactable::Items::WorldItem*> shelf;
    for (auto* item : installer->SceneWorldItems) {
        if (item && item->GetGameObject().Name().rfind("Shelf ", 0) == 0) shelf.push_back(item);
    }
    ASSERT_EQ(shelf.size(), 4u);
    for (auto* item : shelf) {
        const glm::vec3 at = item->GetTransform().Position();
        StandAt({at.x + 1.1f, 0.1f, at.z});
        LookAt(item->GetGameObject());
        Press(Engine::KeyCode::E);
        EXPECT_FALSE(item->GetGameObject().ActiveSelf()) << item->GetGameObject().Name() << " was taken";
    }
    EXPECT_EQ(Count("fertile_soil"), 2);
    EXPECT_EQ(Count("pea_shooter_seed"), 2);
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
    Click();
    ASSERT_EQ(bench.PlacedPots().size(), 1u) << "the left button set the pot down";
    EXPECT_EQ(Count("laboratory_pot"), 0);
    PlantPot& pot = *bench.PlacedPots().front();
    Frames(2);

    // Pour, plant.
    Select("fertile_soil");
    LookAt(pot.GetGameObject());
    Click();
    EXPECT_TRUE(pot.HasSoil());
    EXPECT_EQ(Count("fertile_soil"), 1);
    Select("pea_shooter_seed");
    Click();
    EXPECT_TRUE(pot.HasSeed());
    EXPECT_EQ(Count("pea_shooter_seed"), 1);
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
    Click();
    EXPECT_TRUE(pot.IsReadyToHarvest());
    EXPECT_EQ(Count("bio_catalyst"), 0);

    // E takes the grown pea shooter out; the pot is empty again.
    Press(Engine::KeyCode::E);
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
    Click();
    ASSERT_NE(place->CurrentPlant(), nullptr) << "the defender stands on the field";
    EXPECT_EQ(place->CurrentPlantItem()->Id, "pea_shooter");
    EXPECT_EQ(Count("pea_shooter"), 0);
    EXPECT_TRUE(Problems().empty()) << Problems().front();
}

} // namespace
