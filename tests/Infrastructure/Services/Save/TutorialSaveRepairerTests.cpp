/*
 * Checks how the repairer gives back pea shooters that a tutorial save has lost, and how it
 * corrects the progress of the step that counts them. Each table row builds two inputs: a quest
 * record, which a quest controller picks up as its scene loads, and a separate save tree with
 * pots, planted places and inventory. The repairer learns the quest's standing from the controller
 * and edits the tree in place, so the scene has to be loaded before the repairer is made. The
 * checks then compare its return value, the inventory and the step.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Engine/Host.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"
#include "Infrastructure/Services/Save/TutorialSaveRepairer.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace {

using namespace Infrastructure::Services;
using PlayerSaves::InventorySlotSaveData;
using PlayerSaves::PlantPlaceSaveData;
using PlayerSaves::PlantPotSaveData;
using PlayerSaves::PlayerSaveData;
using Save::TutorialSaveRepairer;

std::shared_ptr<Quests::QuestStepConfig> Step(const std::string& id, int required) {
    auto step = std::make_shared<Quests::QuestStepConfig>();
    step->SetName("Quests/Steps/" + id);
    step->Id = id;
    step->RequiredProgress = required;
    return step;
}

// Where the tutorial stands in the saved quest record.
enum class Stage { NotStarted, TakePlants, PlantDefenders, Later };

// One row of the table. While a plant step is current and a slot is free, the plants missing are
// those harvested less those carried or planted. With 2 harvested and 1 carried, 1 comes back and
// PeaShootersAfter is 2.
struct Case {
    const char* Name;
    Stage At;
    int SavedProgress;      // of the current step
    int TutorialPots;       // saved records "Day1_ReadyPeaShooterPot{n}"
    int Harvested;          // of those, not ready any more
    int InInventory;        // pea shooters already in the saved inventory
    int Planted;            // saved places holding a pea shooter
    bool InventoryFull;     // all 35 slot indices hold something else
    // What Repair must return: true when it added plants or raised the step, false when it had
    // nothing to do.
    bool Changed;
    int PeaShootersAfter;   // in the saved inventory
    int ProgressAfter;      // of the take-plants step; -1: the step completed
};

class TutorialSaveRepairerTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        takePlants = Step("Day1_03_TakePlants", 3);
        plantDefenders = Step("Day1_04_PlantDefenders", 3);
        later = Step("Day1_05_SurviveWave", 1);
        quest = std::make_shared<Quests::QuestConfig>();
        quest->SetName("Quests/Day1Tutorial");
        quest->Id = "Day1Tutorial";
        // Off, so that a NotStarted row really has an unstarted quest; a saved record is what puts
        // it under way.
        quest->StartAutomatically = false;
        quest->Steps = {takePlants, plantDefenders, later};
        peaShooter = std::make_shared<Config::Inventory::Item::InventoryItemConfig>();
        peaShooter->SetName("Items/Plants/PeaShooter");
        peaShooter->Id = "pea_shooter";
    }

    // The record goes in before the scene loads, because the scene's builder is where the
    // controller receives saves. A NotStarted row writes no record at all. Afterwards controller
    // points at a component that the scene owns.
    void Load(const Case& c) {
        if (c.At != Stage::NotStarted) {
            PlayerSaves::QuestProgressSaveData record;
            record.QuestId = "Day1Tutorial";
            record.QuestName = "Day1Tutorial";
            // One number picks both the step's id and its index, so the two agree in the record;
            // Later gives 2, the wave step.
            const int index = c.At == Stage::TakePlants ? 0 : c.At == Stage::PlantDefenders ? 1 : 2;
            record.CurrentStepId = quest->Steps[static_cast<std::size_t>(index)]->Id;
            record.CurrentStepIndex = index;
            record.CurrentStepProgress = c.SavedProgress;
            record.IsStarted = true;
            saves.Tree.QuestProgress->push_back(record);
        }
        host.Scenes().Register("T", [this](Engine::Scene& scene) {
            controller = &scene.CreateGameObject("Quests").AddComponent<Quests::QuestController>();
            controller->Quests = {quest};
            controller->Construct(&saves, &requests);
        });
        host.Scenes().LoadScene("T");
    }

    static PlayerSaveData Tree(const Case& c) {
        PlayerSaveData tree;
        for (int i = 0; i < c.TutorialPots; ++i) {
            PlantPotSaveData pot;
            pot.ObjectId = "Day1_ReadyPeaShooterPot" + std::to_string(i + 1);
            // Only the first names its plant; the rest leave it to the others.
            if (i == 0) pot.GrownPlantItemId = "pea_shooter";
            // The harvested pots come first: with 2 of 3 harvested, pots 1 and 2 are empty and pot
            // 3 is still ready. So once anything is harvested, the pot that names its plant is
            // among the emptied ones.
            const bool ready = i >= c.Harvested;
            pot.HasSoil = pot.HasSeed = pot.IsReadyToHarvest = ready;
            tree.PlantPots->push_back(pot);
        }
        // A pot whose id does not follow the tutorial pattern must not count. In the NoTutorialPot
        // row it is the single pot in the tree, and nothing may change.
        PlantPotSaveData other;
        other.ObjectId = "greenhouse_pot_1";
        tree.PlantPots->push_back(other);
        if (c.InventoryFull) {
            // Indices 0 to 34 are all taken by soil, which leaves no slot for a returned plant.
            for (int i = 0; i < 35; ++i) tree.Inventory->Slots->push_back(InventorySlotSaveData{i, "fertile_soil", 1, 0});
        } else if (c.InInventory > 0) {
            tree.Inventory->Slots->push_back(InventorySlotSaveData{0, "pea_shooter", c.InInventory, 0});
        }
        for (int i = 0; i < c.Planted; ++i) {
            PlantPlaceSaveData place;
            place.ObjectId = "plant-place-" + std::to_string(i);
            place.PlantItemId = "pea_shooter";
            place.IsOccupied = true;
            tree.PlantPlaces->push_back(place);
        }
        return tree;
    }

    // Sums amounts instead of counting slots, since plants may be stacked in one slot or spread
    // over several. Empty entries are skipped.
    static int PeaShooters(const PlayerSaveData& tree) {
        int count = 0;
        for (const auto& slot : *tree.Inventory->Slots) {
            if (slot && slot->ItemId == "pea_shooter") count += slot->Amount;
        }
        return count;
    }

    // Call this after Load, because controller is null until then. The item lookup answers for one
    // id and returns null for others. The quest and step pointers stay valid because the fixture
    // holds their owners.
    TutorialSaveRepairer Repairer() {
        return TutorialSaveRepairer(
            controller, &pots, [this](const std::string& id) { return id == "pea_shooter" ? peaShooter : nullptr; },
            quest.get(), takePlants.get(), plantDefenders.get(), &identities);
    }

    Engine::Host host;
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    Quests::QuestController* controller = nullptr;
    Runtime::Plants::Growing::PlantPotsService pots;
    Save::SaveIdentityResolver identities;
    std::shared_ptr<Quests::QuestConfig> quest;
    std::shared_ptr<Quests::QuestStepConfig> takePlants, plantDefenders, later;
    std::shared_ptr<Config::Inventory::Item::InventoryItemConfig> peaShooter;
};

TEST_P(TutorialSaveRepairerTest, GivesBackHarvestedPlantsAndOnlyRaisesTheStep) {
    const Case& c = GetParam();
    Load(c);
    PlayerSaveData tree = Tree(c);
    TutorialSaveRepairer repairer = Repairer();
    EXPECT_EQ(repairer.Repair(&tree), c.Changed);
    if (!c.InventoryFull) {
        EXPECT_EQ(PeaShooters(tree), c.PeaShootersAfter);
    } else {
        // With no free slot nothing can be given back, so the check is that no 36th slot was
        // added.
        EXPECT_EQ(tree.Inventory->Slots->size(), 35u);
    }
    // A step raised to its required 3 is completed, so its state is compared in place of a number.
    // Rows at other stages skip both checks, and their ProgressAfter has no effect.
    if (c.At == Stage::TakePlants && c.ProgressAfter < 0) {
        EXPECT_EQ(controller->GetState(quest.get(), takePlants.get()), Quests::QuestStepState::Completed);
    } else if (c.At == Stage::TakePlants) {
        EXPECT_EQ(controller->GetStepProgress(quest.get(), takePlants.get()), c.ProgressAfter);
    }
    // Each given-back plant takes a slot of its own, never a slot listed twice.
    std::vector<int> indices;
    for (const auto& slot : *tree.Inventory->Slots) indices.push_back(slot->SlotIndex);
    std::sort(indices.begin(), indices.end());
    EXPECT_EQ(std::adjacent_find(indices.begin(), indices.end()), indices.end());
}

// TakenAndPlantedBeforeTheStep: 1 carried and 2 planted cover the 3 harvested, so nothing is
// returned, yet progress goes from 1 to 3 and the step completes. ManyNumberedPotsAllCount: 4
// harvested and none found, so 4 return, which passes the required 3. FullInventoryStepRaised is a
// change without any plant, as progress goes from 1 to 2. SavedProgressAboveThePotsIsKept stays at
// 2 although one pot was harvested. BothStepsDone returns nothing, though 3 plants are gone.
INSTANTIATE_TEST_SUITE_P(
    Cases, TutorialSaveRepairerTest,
    ::testing::Values(
        //    name                    stage                 prog pots harv inv plant full changed after progress
        Case{"NewGame", Stage::NotStarted, 0, 3, 0, 0, 0, false, false, 0, 0},
        Case{"TwoOfThreeTakenOneKept", Stage::TakePlants, 0, 3, 2, 1, 0, false, true, 2, 2},
        Case{"AllTakenTwoPlanted", Stage::PlantDefenders, 0, 3, 3, 0, 2, false, true, 1, 0},
        // Taken and planted before the step began: two in the field and one carried are all three.
        Case{"TakenAndPlantedBeforeTheStep", Stage::TakePlants, 1, 3, 3, 1, 2, false, true, 1, -1},
        Case{"BothStepsDone", Stage::Later, 0, 3, 3, 0, 0, false, false, 0, 0},
        Case{"FullInventoryStepAlreadyRight", Stage::TakePlants, 2, 3, 2, 0, 0, true, false, 0, 2},
        Case{"FullInventoryStepRaised", Stage::TakePlants, 1, 3, 2, 0, 0, true, true, 0, 2},
        Case{"SavedProgressAboveThePotsIsKept", Stage::TakePlants, 2, 3, 1, 1, 0, false, false, 1, 2},
        Case{"ManyNumberedPotsAllCount", Stage::TakePlants, 0, 5, 4, 0, 0, false, true, 4, -1},
        Case{"NoTutorialPot", Stage::TakePlants, 0, 0, 0, 0, 0, false, false, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& param) { return std::string(param.param.Name); });

} // namespace
