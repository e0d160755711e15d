/*
 * Plays one whole production chain through the real gameplay scene without drawing a screenshot.
 * The fixture boots the host and waits for the scene, and the single test then works through the
 * same objects a player would use. Items travel from the world to the backpack, into the machine
 * through its window, back to the backpack as products, and finally into a pot. Each stage needs
 * the result of the one before, so most checks are assertions that end the test at the first
 * broken link.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "Support/EnterGameplay.h"
#include "Support/HeadlessGameplay.h"
#include "Support/TestBackends.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Content/GameContent.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Host.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Resources/IResources.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/Template.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootProcessLineView.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItem.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Player/Interactor.h"

namespace {

constexpr float Frame = 1.0f / 60.0f;

// The first day's bioroot loop in the game as it ships: a zombie's corpse into the cellar
// machine, sped up with a catalyst, and its soil and seed into a pot.
class BioRootGameplayTest : public TestSupport::HeadlessGameplayTest {
protected:
    // Created with the fixture, so log output is already captured while SetUp loads the scene.
    std::unique_ptr<Engine::CaptureLogScope> log = std::make_unique<Engine::CaptureLogScope>();

    void SetUp() override {
        HeadlessGameplayTest::SetUp();
        host->Scenes().LoadScene(0);
        // Scene 0 is not the gameplay scene itself. These frames give it time to move on, and the
        // name check below confirms that it did before the helpers touch the active scene.
        host->RunFrames(200, Frame);
        ASSERT_EQ(host->Scenes().ActiveScene()->Name(), "Gameplay");
        TestSupport::EnterGameplay(*host->Scenes().ActiveScene());
        TestSupport::SetTutorialAside(*host->Scenes().ActiveScene());
    }
    // Returns the first slot holding the item, or -1 when there is none. Slots for which
    // TryGetSlot reports false are skipped without reading their stack. The index is valid only
    // until the inventory changes, so callers look it up again after moving or using items.
    int SlotOf(const Runtime::Inventory::Inventory& inventory, const std::string& id) const {
        for (int i = 0; i < inventory.SlotsLength(); ++i) {
            Runtime::Inventory::InventorySlot slot;
            if (inventory.TryGetSlot(i, slot) && slot.Stack().Item()->Id == id) return i;
        }
        return -1;
    }
};

TEST_F(BioRootGameplayTest, AZombiesCorpseBecomesSoilAndASeedPlantedInAPot) {
    Engine::Scene& game = *host->Scenes().ActiveScene();
    Engine::DI::Container& c = *game.Container();
    auto* interactor = game.FindFirst<Runtime::Player::Interactor>();
    ASSERT_NE(interactor, nullptr);
    Runtime::Inventory::Inventory& backpack = *interactor->Inventory();
    // Starting items would take up slots and could make the later searches and counts find
    // something the machine did not produce.
    backpack.Clear();

    // The corpse a zombie leaves, picked up.
    const Engine::Template* corpseTemplate = host->Templates().Find("Drops/ZombieCorpse");
    ASSERT_NE(corpseTemplate, nullptr);
    Engine::GameObject& corpse = corpseTemplate->Instantiate(game, nullptr);
    auto* item = corpse.GetComponent<Runtime::Interactable::Items::WorldItem>();
    ASSERT_NE(item, nullptr);
    // Uses the same interaction call as a player, so the corpse reaches the backpack by the normal
    // pick-up route.
    ASSERT_TRUE(item->TryInteract(*interactor));
    const int corpseSlot = SlotOf(backpack, "zombie_corpse");
    ASSERT_GE(corpseSlot, 0);

    // E at the cellar machine opens its window; the corpse is staged and started.
    const auto machines = c.Resolve<Runtime::Bioroot::BioRootsService>().BioRoots();
    // Exactly one machine is expected, so taking the front one below is unambiguous.
    ASSERT_EQ(machines.size(), 1u);
    Runtime::Bioroot::BioRootProcessor& machine = *machines.front();
    ASSERT_TRUE(machine.TryInteract(*interactor));
    auto& window = c.Resolve<Runtime::Bioroot::BioRootInventoryWindow>();
    ASSERT_TRUE(window.IsOpen());
    ASSERT_TRUE(window.StageInput(0, corpseSlot));
    window.StartProcess(*window.ProcessLines[0]);
    ASSERT_TRUE(machine.HasProcessAtLine(0));
    // Once the job runs, the corpse must be gone from the backpack, or it could be processed
    // twice.
    EXPECT_EQ(backpack.CountItem(item->Item.get()), 0);

    // An hour passes, a catalyst takes the other two off.
    ASSERT_TRUE(c.Resolve<Runtime::Environment::IGameClock>().TrySkipHours(1.0f));
    // The shared pointer stays in scope to the end of the test, while the backpack is handed the
    // raw pointer.
    auto catalyst = host->Get<Engine::IResources>().Load<Config::Inventory::Item::InventoryItemConfig>("Items/Boosters/BioCatalyst");
    ASSERT_TRUE(backpack.TryAdd(catalyst.get(), 1));
    ASSERT_TRUE(window.StageAccelerator(0, SlotOf(backpack, "bio_catalyst")));
    window.ApplyAccelerator(*window.ProcessLines[0]);
    // One hour has been skipped and the catalyst covers the remaining two, so the job is ready
    // without further waiting.
    EXPECT_TRUE(machine.HasReadyJob());
    // Collecting the results also frees the line, which the next check confirms. The soil and the
    // seed must then both be found in the backpack.
    window.TakeAll(*window.ProcessLines[0]);
    EXPECT_FALSE(machine.IsProcessing());
    const int soilSlot = SlotOf(backpack, "fertile_soil");
    const int seedSlot = SlotOf(backpack, "pea_shooter_seed");
    ASSERT_GE(soilSlot, 0);
    ASSERT_GE(seedSlot, 0) << "the first job of a material always gives the seed";
    window.CloseToMainWindow();
    EXPECT_FALSE(window.IsOpen());

    // Soil poured and the seed planted in an empty pot.
    Runtime::Plants::Growing::PlantPot* pot = nullptr;
    // The loop does not stop at the first match, so the last pot with neither soil nor seed is
    // used. The null check covers unassigned entries in the list.
    for (auto* candidate : game.FindFirst<Runtime::Installers::GameplayInstaller>(true)->ScenePlantPots) {
        if (candidate != nullptr && !candidate->HasSoil() && !candidate->HasSeed()) pot = candidate;
    }
    ASSERT_NE(pot, nullptr);
    // The test selects slots 0 to 7 directly and brings anything beyond them forward first. Soil
    // in slot 3 is simply selected, while soil in slot 10 is moved to slot 0, which is already
    // selected.
    backpack.SelectSlot(soilSlot < 8 ? soilSlot : 0);
    if (soilSlot >= 8) {
        ASSERT_TRUE(backpack.TryMoveSlotTo(soilSlot, 0));
    }
    Runtime::Inventory::InventorySlot held;
    ASSERT_TRUE(backpack.TryGetSelectedSlot(held));
    // Soil goes in before the seed, and the held slot is read just before use so that it describes
    // the current selection.
    ASSERT_TRUE(pot->TryUseItem(*interactor, held));
    // Searched for again because moving or using the soil may have changed the slots, which would
    // leave the earlier index out of date.
    const int seedNow = SlotOf(backpack, "pea_shooter_seed");
    // The seed gets slot 1, leaving slot 0 to whatever the soil step put there.
    if (seedNow >= 8) {
        ASSERT_TRUE(backpack.TryMoveSlotTo(seedNow, 1));
    }
    backpack.SelectSlot(seedNow < 8 ? seedNow : 1);
    ASSERT_TRUE(backpack.TryGetSelectedSlot(held));
    ASSERT_TRUE(pot->TryUseItem(*interactor, held));
    EXPECT_TRUE(pot->HasSoil());
    EXPECT_TRUE(pot->HasSeed());
}

} // namespace
