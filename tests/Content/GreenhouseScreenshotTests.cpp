// Renders the greenhouse under a private Xvfb: the potting bench's pots empty, soiled, at two
// growth stages and ripe with their cards shown, and the incubator bench's pot places while
// a pot is selected, each checked by its pixels.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Support/EnterGameplay.h"
#include <glm/gtc/quaternion.hpp>

#include "Content/GameContent.h"
#include "Engine/Backends/GL/GlRenderer.h"
#include "Engine/Backends/GL/PngFile.h"
#include "Engine/Backends/GL/XvfbDisplay.h"
#include "Engine/Backends/SDL/SdlWindow.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/Camera.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Transform.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Interactable/Readable/ReadableNote.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerMove.h"
#include "Support/ScreenPicture.h"
#include "Support/ScreenRig.h"

// The driver leak suppressions of this test area live beside the garden screenshots.

namespace {

constexpr int Width = 640;
constexpr int Height = 360;

using Picture = TestSupport::ScreenPicture<Width, Height>;


class GreenhouseScreenshots : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        display_ = Engine::XvfbDisplay::Start(displayError_, 1280, 720);
        if (display_) display_->MakeCurrent();
    }
    static void TearDownTestSuite() { display_.reset(); }

    void SetUp() override {
        if (!display_) GTEST_SKIP() << "Xvfb could not start: " << displayError_;
        Engine::Host::ResetLoadHooksForTests();
        Engine::HostOptions options;
        options.DataDirectory = dataFolder_.string();
        options.Headless = false;
        std::string error;
        rig_ = TestSupport::ScreenRig::Open(Width, Height, options, error);
        ASSERT_TRUE(rig_) << error;
        Content::RegisterGameContent(rig_->Host());
        Engine::Host::RunLoadHooks();
        rig_->Host().Scenes().LoadScene("Gameplay");
        scene_ = rig_->Host().Scenes().ActiveScene();
        TestSupport::EnterGameplay(*scene_);
        ASSERT_NE(scene_, nullptr);
        scene_->FindFirst<Runtime::Environment::GameCalendar>()->Restore(1, 12.0f);
        Step(2);
    }
    void TearDown() override {
        rig_.reset();
        Engine::Host::ResetLoadHooksForTests();
        std::filesystem::remove_all(dataFolder_);
    }

    void Step(int frames) {
        for (int i = 0; i < frames; ++i) {
            rig_->Window().PumpEvents();
            rig_->Host().Step(1.0f / 60.0f);
        }
    }
    Picture Shoot(const std::string& name) {
        rig_->Renderer().Render();
        Picture picture{rig_->Renderer().ReadPixels(Width, Height)};
        rig_->Window().SwapBuffers();
        const auto folder = std::filesystem::temp_directory_path() / ("garden-greenhouse-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        const std::string path = (folder / (name + ".png")).string();
        Engine::PngFile::Write(path, Width, Height, picture.Pixels);
        std::cout << "[ PNG      ] " << path << "\n";
        return picture;
    }
    // Holds the body still at a pose, looking level.
    void StandAt(glm::vec3 position, float yawDegrees) {
        auto* move = scene_->FindFirst<Runtime::Player::PlayerMove>();
        move->SetEnabled(false);
        move->GetTransform().SetPositionAndRotation(position,
                                                    glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        move->CameraRoot->SetLocalRotation(glm::quat(1, 0, 0, 0));
    }
    glm::ivec2 OnScreen(const glm::vec3& world) const {
        const glm::vec3 s = Engine::Camera::Main()->WorldToScreenPoint(world);
        return {static_cast<int>(s.x), Height - 1 - static_cast<int>(s.y)};
    }

    static inline std::unique_ptr<Engine::XvfbDisplay> display_;
    static inline std::string displayError_;
    std::filesystem::path dataFolder_ =
        std::filesystem::temp_directory_path() / ("garden-greenhouse-data-" + std::to_string(getpid()));
    std::unique_ptr<TestSupport::ScreenRig> rig_;
    Engine::Scene* scene_ = nullptr;
};

using Runtime::Plants::Growing::PlantPot;

TEST_F(GreenhouseScreenshots, PotsInEveryStateShowTheirCardsAndThePotPlacesShowGreenAndRed) {
    auto& installer = *scene_->FindFirst<Runtime::Installers::GameplayInstaller>(true);
    ASSERT_EQ(installer.ScenePlantPots.size(), 6u);
    // Along the bench: ripe, 70%, 40%, soiled, empty, empty (from the door, right to left).
    const auto state = [](bool soil, bool seed, float progress) {
        Infrastructure::Services::PlayerSaves::PlantPotSaveData s;
        s.GrownPlantItemId = std::string("pea_shooter");
        s.HasSoil = soil;
        s.HasSeed = seed;
        s.GrowthElapsedTime = progress;
        return s;
    };
    std::vector<PlantPot*> pots = installer.ScenePlantPots;
    const float day = installer.GameCalendar->TimeOfDay->Config->CycleDurationSeconds;
    const auto grow = [&](PlantPot* pot, bool soil, bool seed, float share) {
        const auto s = state(soil, seed, share * day);
        pot->RestoreSave(&s);
    };
    grow(pots[1], true, true, 0.7f);
    grow(pots[2], true, true, 0.4f);
    grow(pots[3], true, false, 0.0f);
    const auto empty = state(false, false, 0.0f);
    pots[4]->RestoreSave(&empty);
    ASSERT_TRUE(pots[0]->IsReadyToHarvest());
    for (PlantPot* pot : pots) pot->StatusRoot->SetActive(true);
    StandAt({0.0f, 0.1f, -15.4f}, 180.0f);
    Step(3);
    const Picture bench = Shoot("greenhouse-pots");

    const auto at = [&](Engine::Component* part, float u = 0.5f) {
        auto* rect = part->GetGameObject().GetComponent<Engine::UI::RectTransform>();
        const glm::vec3 world = rect->GetTransform().Position();
        const glm::vec3 right =
            rect->GetTransform().Rotation() * glm::vec3(1, 0, 0) * (rect->Size().x * rect->GetTransform().LossyScale().x);
        const glm::ivec2 p = OnScreen(world + right * (u - 0.5f));
        return bench.At(p.x, p.y);
    };
    const auto isActive = [](const glm::vec3& c) { return c.g > c.r + 0.25f && c.g > c.b + 0.25f; };
    const auto view = [](PlantPot* pot) { return pot->StatusRoot->GetComponent<Runtime::Plants::Growing::PlantPotStatusView>(); };
    EXPECT_TRUE(isActive(at(view(pots[3])->SoilFrame, 0.06f))) << "soiled: the soil frame lights";
    EXPECT_FALSE(isActive(at(view(pots[4])->SoilFrame, 0.06f))) << "empty: nothing lights";
    EXPECT_FALSE(isActive(at(view(pots[3])->SeedFrame, 0.06f)));
    EXPECT_TRUE(isActive(at(view(pots[2])->SeedFrame, 0.06f)));
    EXPECT_TRUE(isActive(at(view(pots[0])->ResultFrame, 0.06f))) << "ripe: the result frame lights";
    EXPECT_FALSE(isActive(at(view(pots[1])->ResultFrame, 0.06f)));
    // The fill follows the progress: at 55% of the bar the 70% pot is filled, the 40% one is not.
    EXPECT_TRUE(isActive(at(view(pots[1])->ProgressBack, 0.55f)));
    EXPECT_FALSE(isActive(at(view(pots[2])->ProgressBack, 0.55f)));
    EXPECT_TRUE(isActive(at(view(pots[2])->ProgressBack, 0.25f)));
    const glm::vec3 complete = at(view(pots[0])->ProgressBack, 0.9f);
    EXPECT_GT(complete.r, 0.6f) << "a ripe pot's bar is the complete colour";
    EXPECT_NE(pots[1]->CurrentStageVisual(), nullptr);
    EXPECT_NE(pots[1]->CurrentStageIndex(), pots[2]->CurrentStageIndex()) << "two growth stages";

    // A pot in hand: free places green, a taken one red.
    auto* service = installer.PotPlacementService;
    ASSERT_NE(service, nullptr);
    service->Markers[0]->SetOccupied(true);
    auto* inventory = installer.PlayerInventory;
    auto item = rig_->Host().Get<Engine::IResources>().Load<Config::Inventory::Item::InventoryItemConfig>("Items/Pots/LaboratoryPot");
    inventory->RestoreSlot(0, item.get(), 1);
    inventory->SelectSlot(0);
    StandAt({-1.2f, 0.1f, -16.1f}, 90.0f);
    Step(3);
    const Picture places = Shoot("greenhouse-pot-places");
    const auto ghost = [&](int i) {
        const glm::ivec2 p = OnScreen(service->Markers[static_cast<std::size_t>(i)]->Position() + glm::vec3(0, 0.12f, 0));
        return places.At(p.x, p.y);
    };
    EXPECT_GT(ghost(0).r, ghost(0).g + 0.15f) << "taken: red";
    // The front row faces the camera; the back row stands behind it.
    for (int i : {2, 4}) EXPECT_GT(ghost(i).g, ghost(i).r + 0.15f) << "free: green " << i;
}

} // namespace
