// Renders the greenhouse under a private Xvfb: the potting bench's pots empty, soiled, at two
// growth stages and ripe with their cards shown, and the incubator bench's pot places while
// a pot is selected, each checked by its pixels.
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotStatusView.h"
#include "Runtime/Shop/PotPlacementMarker.h"
#include "Runtime/Shop/PotPlacementService.h"
#include "Support/GameplayScreen.h"

namespace {

class GreenhouseScreenshots : public TestSupport::GameplayScreenTest<640, 360> {
protected:
    void SetUp() override {
        GameplayScreenTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Step(2);
    }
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
    const auto ghost = [&](int i, float height = 0.12f) {
        const glm::ivec2 p = OnScreen(service->Markers[static_cast<std::size_t>(i)]->Position() + glm::vec3(0, height, 0));
        return places.At(p.x, p.y);
    };
    // A taken place's red pad lies at the pot's foot, where the pot would not hide it.
    EXPECT_GT(ghost(0, 0.015f).r, ghost(0, 0.015f).g + 0.15f) << "taken: red";
    // The front row faces the camera; the back row stands behind it.
    for (int i : {2, 4}) EXPECT_GT(ghost(i).g, ghost(i).r + 0.15f) << "free: green " << i;
}

} // namespace
