/*
 * Checks that a ripe pot refuses to be harvested while the quest's read-note step is current, and
 * that the gate stays shut when a reference it needs is missing. The fixture starts a quest
 * controller over fake save services, and RipePot wires a gate to the same quest and step objects
 * the controller runs. Progress added to the controller is therefore all it takes to open the
 * gate; the tests never tell the gate itself.
 */
#include <gtest/gtest.h>

#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Runtime/Plants/Growing/PotRig.h"
#include "Runtime/Tutorial/PlantHarvestGate.h"

namespace {

using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestStepConfig;
using Runtime::Plants::Growing::PlantPotInitialState;
using Runtime::Tutorial::PlantHarvestGate;

// A ripe first-day pot behind the day-one quest's read-note step.
class PlantHarvestGateTest : public PotWorld {
protected:
    std::shared_ptr<QuestStepConfig> readNote = Step("Day1_01_ReadNote");
    std::shared_ptr<QuestStepConfig> goToGreenhouse = Step("Day1_02_GoToGreenhouse");
    // Built from the two steps above. Members initialise in declaration order, so this one has to
    // stay below them.
    std::shared_ptr<QuestConfig> dayOne = [this] {
        auto quest = std::make_shared<QuestConfig>();
        quest->Id = "Day1Tutorial";
        quest->Steps = {readNote, goToGreenhouse};
        return quest;
    }();
    FakePlayerSaveService saves;
    FakeSaveRequestService saveRequests;
    // Not owned here: it points at the component SetUp adds to the scene and is null before that.
    Infrastructure::Services::Quests::QuestController* quests = nullptr;

    static std::shared_ptr<QuestStepConfig> Step(const std::string& id) {
        auto step = std::make_shared<QuestStepConfig>();
        step->Id = id;
        return step;
    }
    void SetUp() override {
        PotWorld::SetUp();
        quests = &scene->CreateGameObject("Quests").AddComponent<Infrastructure::Services::Quests::QuestController>();
        quests->Quests = {dayOne};
        // The quest list and the save services are handed over before EnsureInitialized, so the
        // controller starts with day one known.
        quests->Construct(&saves, &saveRequests);
        quests->EnsureInitialized();
    }
    PlantPot& RipePot(PlantHarvestGate*& gate) {
        PlantPot& pot = Pot("Ready Pea Shooter Pot 1");
        pot.InitialState = PlantPotInitialState::ReadyToHarvest;
        gate = &pot.GetGameObject().AddComponent<PlantHarvestGate>();
        // The gate holds its quest, step and controller before the pot is constructed and the
        // first step runs.
        gate->Quest = dayOne;
        gate->ReadNoteStep = readNote;
        gate->Construct(quests);
        Constructed(pot);
        host.Step(0.1f);
        return pot;
    }
};

TEST_F(PlantHarvestGateTest, TheRipePlantStaysUntilTheNoteIsRead) {
    PlantHarvestGate* gate = nullptr;
    PlantPot& pot = RipePot(gate);
    ASSERT_TRUE(pot.IsReadyToHarvest());
    ASSERT_TRUE(quests->IsCurrentStep(dayOne.get(), readNote.get()));
    EXPECT_FALSE(gate->CanHarvest());
    EXPECT_FALSE(pot.IsHarvestAllowed());
    EXPECT_FALSE(pot.TryInteract(*interactor));
    EXPECT_TRUE(pot.IsReadyToHarvest());

    // One unit of progress finishes the note step, and the gate answers differently at once, with
    // no step in between.
    ASSERT_TRUE(quests->AddStepProgress(dayOne.get(), readNote.get(), 1));
    EXPECT_TRUE(gate->CanHarvest());
    EXPECT_TRUE(pot.TryInteract(*interactor));
    EXPECT_EQ(inventory->CountItem(pea.get()), 1);
}

TEST_F(PlantHarvestGateTest, AGateMissingItsQuestStepOrControllerNeverOpens) {
    PlantHarvestGate* gate = nullptr;
    RipePot(gate);
    // The note is read first and a complete gate is seen to open, so a refusal below can come only
    // from the reference that was broken.
    ASSERT_TRUE(quests->AddStepProgress(dayOne.get(), readNote.get(), 1));
    ASSERT_TRUE(gate->CanHarvest());
    struct Case {
        const char* name;
        std::function<void(PlantHarvestGate&)> breakIt;
    };
    const Case cases[] = {
        {"no quest", [](PlantHarvestGate& g) { g.Quest = nullptr; }},
        {"no step", [](PlantHarvestGate& g) { g.ReadNoteStep = nullptr; }},
        {"a step of another quest", [this](PlantHarvestGate& g) { g.ReadNoteStep = Step("Elsewhere"); }},
        {"no controller", [](PlantHarvestGate& g) { g.Construct(nullptr); }},
    };
    for (const Case& c : cases) {
        // A fresh gate per case, wired whole and then broken in one place, keeps one case from
        // leaking into the next.
        PlantHarvestGate broken;
        broken.Quest = dayOne;
        broken.ReadNoteStep = readNote;
        broken.Construct(quests);
        c.breakIt(broken);
        EXPECT_FALSE(broken.CanHarvest()) << c.name;
    }
}

} // namespace
