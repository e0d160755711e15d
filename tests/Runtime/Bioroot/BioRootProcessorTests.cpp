/*
 * Drives a processor through starting, finishing, storing, collecting, accelerating, buying lines
 * and restoring, on the scene that BioRootWorld builds. Processor events, bus signals and save
 * requests all land in one shared string log, so a single comparison checks both what happened and
 * in which order. Tests clear that log just before the step they measure, which keeps setup
 * entries out of the expectation. A machine built without a usable window works from the held item
 * into its chest; one built with such a window is driven by line index and backpack slot.
 */
#include <limits>

#include "Engine/Core/Errors.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "BioRootRig.h"

namespace {

using Infrastructure::Services::PlayerSaves::BioRootProcessingJobSaveData;
using Infrastructure::Services::PlayerSaves::BioRootSaveData;
using Infrastructure::Services::PlayerSaves::InventorySlotSaveData;
using Runtime::Bioroot::BioRootInventoryWindow;

// Records what was opened.
class RecordingWindows final : public Runtime::UI::Windows::IWindowsController {
public:
    // Raw pointers that this recorder does not own; the last one opened counts as the current
    // window, and closing does not remove it.
    std::vector<Runtime::UI::Windows::IWindow*> Opened;
    Engine::Event<Runtime::UI::Windows::IWindow*>& CurrentWindowChanged() override { return changed_; }
    Runtime::UI::Windows::IWindow* CurrentWindow() const override { return Opened.empty() ? nullptr : Opened.back(); }
    void Open(const Runtime::UI::Windows::WindowType&) override {}
    void Open(Runtime::UI::Windows::IWindow* window) override { Opened.push_back(window); }
    void CloseCurrent() override {}
    void CloseAll() override {}

private:
    Engine::Event<Runtime::UI::Windows::IWindow*> changed_;
};

// The added members are declared in the derived fixture, so they are destroyed after TearDown has
// switched scenes but before the members of BioRootWorld.
class BioRootProcessorTest : public BioRootWorld {
protected:
    // Counts Processed events and signals as "processed" lines in the shared log.
    void Follow(Processor& machine) {
        // The handlers write to the same log as BioRootSaveLog, which is what lets a test see
        // whether a save came before or after the event.
        subscriptions.push_back(machine.Processed.Add([this](Processor*, const Material*, Runtime::Player::Interactor*) {
            log.push_back("processed");
        }));
        subscriptions.push_back(machine.ProcessingStarted.Add([this](Processor*, const Material*, Runtime::Player::Interactor*) {
            log.push_back("started");
        }));
        signals.push_back(bus.Subscribe<Runtime::GameSignals::BioRootProcessedSignal>(
            [this](const Runtime::GameSignals::BioRootProcessedSignal&) { log.push_back("processed signal"); }));
    }
    BioRootInventoryWindow& Window() {
        Engine::GameObject& go = scene->CreateGameObject("BioRootWindow");
        auto& window = go.AddComponent<BioRootInventoryWindow>();
        // Only the windows controller is supplied. That is enough for IsWorkbenchMode to answer
        // true, while a window that never had Construct called gives false.
        window.Construct(nullptr, nullptr, nullptr, nullptr, &windows, nullptr);
        return window;
    }
    std::vector<Engine::Subscription> subscriptions;
    std::vector<Engine::Subscription> signals;
    RecordingWindows windows;
};

TEST_F(BioRootProcessorTest, TheClockAndTheAccelerationServiceAreRequired) {
    Engine::GameObject& go = scene->CreateGameObject("Bare");
    auto& machine = go.AddComponent<Processor>();
    // Each call leaves out one dependency, first the clock and then the acceleration service. The
    // last argument, the window, is null in both and is optional, as Machine passes null by
    // default.
    EXPECT_THROW(machine.Construct(&requests, &builder, nullptr, &acceleration, &bus, nullptr), Engine::ArgumentNullError);
    EXPECT_THROW(machine.Construct(&requests, &builder, clock.get(), nullptr, &bus, nullptr), Engine::ArgumentNullError);
}

TEST_F(BioRootProcessorTest, WorldStartsAndRefusals) {
    struct Case {
        const char* name;
        // Number of corpses in the hand; 0 makes the case hold soil instead, so the hand is never
        // empty.
        int held;
        bool chestFull;
        bool busy;
        bool startable;
    };
    // Each case builds its own machine, named after the case, so a job or chest content left by
    // one row cannot affect the next.
    for (const Case c : {Case{"a corpse", 1, false, false, true}, Case{"no corpse", 0, false, false, false},
                         Case{"the chest holds something", 1, true, false, false},
                         Case{"the only line runs", 1, false, true, false}}) {
        SCOPED_TRACE(c.name);
        Processor& machine = Machine(nullptr, c.name);
        if (c.busy) {
            // Starting the first job uses up this corpse. The hand is filled again below, so the
            // refusal comes from the running line and not from a missing material.
            Hold(corpse.get(), 1);
            ASSERT_TRUE(machine.TryInteract(*interactor));
        }
        if (c.chestFull) {
            // One shovel takes one of the two chest slots. The start is refused although a slot is
            // still free, so a world start needs an empty chest, not just some room.
            ASSERT_TRUE(ChestOf(machine).TryAdd(shovel.get(), 1));
        }
        if (c.held > 0) {
            Hold(corpse.get(), c.held);
        } else {
            Hold(soil.get(), 3);
        }
        // Drops the "immediate" entry that the setup of the busy case has already written.
        log.clear();
        EXPECT_EQ(machine.TryInteract(*interactor), c.startable);
        // A start takes the one corpse, and a refusal must leave the held amount as it was.
        EXPECT_EQ(backpack->CountItem(corpse.get()), c.startable ? 0 : c.held);
        EXPECT_EQ(log, c.startable ? std::vector<std::string>{"immediate"} : std::vector<std::string>{});
    }
}

TEST_F(BioRootProcessorTest, AWorldJobIsStoredWhenItFinishesOrLaterAndCountsOnceEitherWay) {
    Processor& machine = Machine();
    Follow(machine);
    Hold(corpse.get(), 1);
    ASSERT_TRUE(machine.TryInteract(*interactor));
    // With an hour of 50 seconds this is 150 seconds.
    EXPECT_FLOAT_EQ(machine.Jobs()[0].Duration, 3 * Hour);
    log.clear();
    clock->AdvanceRealTime(3 * Hour);
    EXPECT_EQ(Contents(ChestOf(machine)), (std::vector<std::string>{"fertile_soilx2", "pea_shooter_seedx1"}));
    EXPECT_FALSE(machine.IsProcessing());
    // The order is part of the contract: listeners hear of the finished job first, and the
    // immediate save is requested after them.
    EXPECT_EQ(log, (std::vector<std::string>{"processed", "processed signal", "immediate"}));

    // Finished while the chest is full: the job waits, then counts when it is stored.
    ChestOf(machine).Clear();
    Hold(corpse.get(), 1);
    ASSERT_TRUE(machine.TryInteract(*interactor));
    // Shovels do not stack, so two of them fill both slots. They go in after the start, since they
    // would have blocked it earlier.
    ASSERT_TRUE(ChestOf(machine).TryAdd(shovel.get(), 1));
    ASSERT_TRUE(ChestOf(machine).TryAdd(shovel.get(), 1));
    log.clear();
    clock->AdvanceRealTime(3 * Hour);
    EXPECT_TRUE(machine.HasReadyJob());
    // A job that cannot be stored asks for an ordinary save and raises no Processed event yet;
    // otherwise it would count here and again when stored.
    EXPECT_EQ(log, std::vector<std::string>{"save"});
    log.clear();
    ChestOf(machine).Clear();
    // A tick of any small length is enough to try storing again, as the job has no time left to
    // run.
    clock->AdvanceRealTime(0.1f);
    EXPECT_FALSE(machine.IsProcessing());
    EXPECT_EQ(log, (std::vector<std::string>{"processed", "processed signal", "immediate"}));
}

// The workbench mode needs a window that can open and still stands.
TEST_F(BioRootProcessorTest, OnlyALiveWindowWithItsControllerMakesAWorkbench) {
    EXPECT_TRUE(Machine(&Window(), "Bench").IsWorkbenchMode());
    Engine::GameObject& bare = scene->CreateGameObject("BareWindow");
    EXPECT_FALSE(Machine(&bare.AddComponent<BioRootInventoryWindow>(), "NoController").IsWorkbenchMode());
    BioRootInventoryWindow& gone = Window();
    Processor& orphan = Machine(&gone, "Orphan");
    // The machine already holds this window when it is destroyed, so the mode has to be worked out
    // when asked and not fixed in Construct.
    Engine::Destroy(gone);
    EXPECT_FALSE(orphan.IsWorkbenchMode());
    Hold(corpse.get(), 1);
    EXPECT_TRUE(orphan.TryInteract(*interactor)) << "works on its own again";
    EXPECT_TRUE(windows.Opened.empty());
}

TEST_F(BioRootProcessorTest, TheTickWalksLastToFirstAndSavesByWhatHappened) {
    Processor& machine = Machine(&Window());
    machine.ProcessingCapacity = 3;
    Follow(machine);
    const auto slow = MakeCorpse("slow", 6.0f, 1);
    ASSERT_TRUE(backpack->TryAdd(slow.get(), 1));
    ASSERT_TRUE(backpack->TryAdd(corpse.get(), 2));
    ASSERT_TRUE(machine.TryStartWorkbenchProcess(0, backpack, 0, interactor));
    ASSERT_TRUE(machine.TryStartWorkbenchProcess(1, backpack, 1, interactor));
    ASSERT_TRUE(machine.TryStartWorkbenchProcess(2, backpack, 1, interactor));
    log.clear();
    clock->AdvanceRealTime(Hour);
    EXPECT_EQ(log, std::vector<std::string>{}) << "nothing finished, nothing saved";
    clock->AdvanceRealTime(2 * Hour);
    // Both corpses finish in one advance, line 2 first; one immediate save for the step.
    EXPECT_EQ(log, (std::vector<std::string>{"processed", "processed signal", "processed", "processed signal", "immediate"}));
    EXPECT_TRUE(machine.HasReadyJob());
    EXPECT_TRUE(machine.CanAccelerateProcess());
    log.clear();
    // A step of zero length must stay silent; the two ready jobs are neither counted nor saved a
    // second time.
    clock->AdvanceRealTime(0.0f);
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(BioRootProcessorTest, AnAcceleratorFinishesAShortJobThenCheckpoints) {
    Processor& machine = Machine(&Window());
    ASSERT_TRUE(backpack->TryAdd(corpse.get(), 1));
    ASSERT_TRUE(backpack->TryAdd(catalyst.get(), 2));
    ASSERT_TRUE(machine.TryStartWorkbenchProcess(0, backpack, 0, interactor));
    // Leaves 100 of the 150 seconds, which a single catalyst is expected to cover.
    clock->AdvanceRealTime(Hour);
    log.clear();
    ASSERT_TRUE(machine.TryApplyWorkbenchAccelerator(0, backpack, 1, interactor));
    // The machine and the acceleration service share one request log, so this fixes the order of
    // their two saves.
    EXPECT_EQ(log, (std::vector<std::string>{"immediate", "checkpoint"}));
    EXPECT_TRUE(machine.HasReadyJob());
    EXPECT_EQ(backpack->CountItem(catalyst.get()), 1);
    // On a finished line the accelerator is refused and stays.
    log.clear();
    EXPECT_FALSE(machine.TryApplyWorkbenchAccelerator(0, backpack, 1, interactor));
    EXPECT_EQ(backpack->CountItem(catalyst.get()), 1);
    EXPECT_EQ(log, std::vector<std::string>{});
}

TEST_F(BioRootProcessorTest, CollectingNeedsRoomForEveryOutput) {
    Processor& machine = Machine(&Window());
    ASSERT_TRUE(backpack->TryAdd(corpse.get(), 1));
    ASSERT_TRUE(machine.TryStartWorkbenchProcess(0, backpack, 0, interactor));
    // Finishes the job without moving the clock.
    ASSERT_TRUE(machine.TryCompleteProcess());
    // The corpse was consumed, so each slot is empty here and takes one unstackable shovel,
    // leaving no room for any output.
    for (int i = 0; i < backpack->SlotsLength(); ++i) ASSERT_TRUE(backpack->TryAddStackToSlot(i, {shovel.get(), 1}));
    EXPECT_FALSE(machine.TryCollectWorkbenchOutputs(0, backpack));
    // A failed collection is all or nothing: the job stays ready and keeps its outputs for the
    // next try.
    EXPECT_TRUE(machine.HasReadyJob());
    backpack->Clear();
    EXPECT_TRUE(machine.TryCollectWorkbenchOutputs(0, backpack));
    EXPECT_EQ(Contents(*backpack), (std::vector<std::string>{"fertile_soilx2", "pea_shooter_seedx1"}));
    EXPECT_FALSE(machine.IsProcessing());
}

TEST_F(BioRootProcessorTest, LinesAreBoughtInOrder) {
    Processor& machine = Machine(&Window());
    Runtime::Shop::WalletService wallet;
    wallet.SetBalance(600);
    // Line indexes start at 0. The price is 0 here, so only the buying order can cause the
    // refusal.
    EXPECT_FALSE(machine.TryUnlockProcessLine(2, 0, &wallet)) << "line 3 before line 2";
    EXPECT_FALSE(machine.TryUnlockProcessLine(1, -1, &wallet));
    EXPECT_FALSE(machine.TryUnlockProcessLine(1, 500, nullptr));
    // The price is above the balance of 600.
    EXPECT_FALSE(machine.TryUnlockProcessLine(1, 700, &wallet));
    EXPECT_TRUE(machine.TryUnlockProcessLine(1, 500, &wallet));
    // 600 - 500 = 100, which also shows that none of the refused attempts took money.
    EXPECT_EQ(wallet.Balance(), 100);
    EXPECT_EQ(machine.ProcessingCapacity, 2);
    EXPECT_TRUE(machine.IsProcessLineUnlocked(1));
}

TEST_F(BioRootProcessorTest, WorkbenchStartsNeedAFreeUnlockedLineAndTheFullAmount) {
    Processor& machine = Machine(&Window());
    const auto triple = MakeCorpse("triple", 3.0f, 3);
    // Fixed slots make the indexes below certain: the short stack in 0, a usable corpse in 1, soil
    // in 2.
    ASSERT_TRUE(backpack->TryAddStackToSlot(0, {triple.get(), 2}));
    ASSERT_TRUE(backpack->TryAddStackToSlot(1, {corpse.get(), 2}));
    ASSERT_TRUE(backpack->TryAddStackToSlot(2, {soil.get(), 2}));
    EXPECT_FALSE(machine.TryStartWorkbenchProcess(0, backpack, 0, interactor)) << "2 of 3";
    EXPECT_FALSE(machine.TryStartWorkbenchProcess(0, backpack, 2, interactor)) << "not a material";
    EXPECT_FALSE(machine.TryStartWorkbenchProcess(1, backpack, 1, interactor)) << "a locked line";
    EXPECT_FALSE(machine.TryStartWorkbenchProcess(0, nullptr, 1, interactor));
    EXPECT_TRUE(machine.TryStartWorkbenchProcess(0, backpack, 1, interactor));
    EXPECT_FALSE(machine.TryStartWorkbenchProcess(0, backpack, 1, interactor)) << "the line runs";
    // Two corpses less the one successful start; the refused attempts consumed nothing.
    EXPECT_EQ(backpack->CountItem(corpse.get()), 1);
    // Opening in workbench mode hands the window the machine.
    EXPECT_TRUE(machine.TryInteract(*interactor));
    ASSERT_EQ(windows.Opened.size(), 1u);
}

TEST_F(BioRootProcessorTest, TopUpsGuaranteeTheirAmounts) {
    Processor& world = Machine();
    Config::Inventory::Item::BioRootMaterialOutput extra;
    extra.Item = soil;
    extra.Amount = 3;
    const std::vector<Config::Inventory::Item::BioRootMaterialOutput> outputs{extra};
    // Ensure counts what is already there: 1 soil against a target of 3 adds 2, and a second call
    // adds nothing. Spawn ignores the present amount and adds the full 3, giving 6.
    ASSERT_TRUE(ChestOf(world).TryAdd(soil.get(), 1));
    log.clear();
    world.EnsureBonusOutputs(&outputs);
    EXPECT_EQ(Contents(ChestOf(world)), std::vector<std::string>{"fertile_soilx3"});
    EXPECT_EQ(log, std::vector<std::string>{"immediate"});
    world.EnsureBonusOutputs(&outputs);
    EXPECT_EQ(Contents(ChestOf(world)), std::vector<std::string>{"fertile_soilx3"});
    world.SpawnBonusOutputs(&outputs);
    EXPECT_EQ(Contents(ChestOf(world)), std::vector<std::string>{"fertile_soilx6"});

    Processor& bench = Machine(&Window(), "Bench");
    ASSERT_TRUE(backpack->TryAdd(corpse.get(), 1));
    ASSERT_TRUE(bench.TryStartWorkbenchProcess(0, backpack, 0, interactor));
    ASSERT_TRUE(bench.TryCompleteProcess());
    // In workbench mode the top-up goes to the finished job instead of the chest. The job already
    // holds 2 soil, so 1 is missing, and it arrives as a separate third stack.
    bench.EnsureBonusOutputs(&outputs);
    Runtime::Bioroot::BioRootProcessSnapshot snapshot;
    ASSERT_TRUE(bench.TryGetProcess(0, snapshot));
    ASSERT_EQ(snapshot.Outputs->size(), 3u) << "soil and seed rolled, one soil topped up";
    EXPECT_EQ((*snapshot.Outputs)[2].Amount(), 1);
}

TEST_F(BioRootProcessorTest, RestoreCases) {
    Processor& machine = Machine(&Window());
    BioRootSaveData saved;
    saved.ObjectId = "BioRoot";
    // Room for two jobs, while four records follow. The one with an unknown material is dropped
    // and takes no place, so the second and third fill the capacity and the last is left out.
    saved.ProcessingCapacity = 2;
    const auto job = [](int line, const char* material, float duration, float remaining, bool ready) {
        BioRootProcessingJobSaveData record;
        record.ProcessLineIndex = line;
        record.MaterialItemId = std::string(material);
        // Zero on purpose; the restored job comes back with an amount of 1.
        record.InputAmount = 0;
        record.Duration = duration;
        record.RemainingTime = remaining;
        record.IsReadyToStore = ready;
        return record;
    };
    saved.ProcessingJobs->push_back(job(1, "gone", 10, 5, false));
    // A zero duration is raised to 0.01 and a negative remaining time to 0, so this job is due at
    // once but not yet marked ready.
    saved.ProcessingJobs->push_back(job(1, "zombie_corpse", 0, -3, false));
    auto ready = job(1, "zombie_corpse", 50, 0, true);
    ready.PendingOutputs->push_back(InventorySlotSaveData{0, std::string("fertile_soil"), 2, 0});
    // The item lookup returns null for this id, so the stack is dropped and the job keeps only its
    // soil.
    ready.PendingOutputs->push_back(InventorySlotSaveData{1, std::string("unknown"), 2, 0});
    saved.ProcessingJobs->push_back(ready);
    saved.ProcessingJobs->push_back(job(0, "zombie_corpse", 50, 20, false));
    const auto materials = [this](const std::string& id) -> const Material* { return id == "zombie_corpse" ? corpse.get() : nullptr; };
    const auto items = [this](const std::string& id) -> const Config::Inventory::Item::InventoryItemConfig* {
        return id == "fertile_soil" ? soil.get() : nullptr;
    };
    // The capture has to span the restore call, because the dropped record is reported on stderr
    // with the saved object id and the material id.
    testing::internal::CaptureStderr();
    log.clear();
    machine.RestoreSave(&saved, materials, items);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(log, std::vector<std::string>{}) << "a restore asks for no save";
    ASSERT_EQ(machine.ActiveProcessingCount(), 2) << "the capacity takes two";
    const auto& jobs = machine.Jobs();
    EXPECT_EQ(jobs[0].ProcessLineIndex, 1);
    EXPECT_FLOAT_EQ(jobs[0].Duration, 0.01f);
    EXPECT_FLOAT_EQ(jobs[0].RemainingTime, 0.0f);
    EXPECT_EQ(jobs[0].InputAmount, 1);
    EXPECT_TRUE(jobs[0].CollectInWorkbench) << "the scene has the window";
    EXPECT_EQ(jobs[1].ProcessLineIndex, 0) << "line 1 was taken";
    ASSERT_EQ(jobs[1].PendingOutputs.size(), 1u);
    EXPECT_TRUE(jobs[1].IsReadyToStore);
    EXPECT_NE(errors.find("BioRoot"), std::string::npos) << errors;
    EXPECT_NE(errors.find("gone"), std::string::npos) << errors;
    // A restored job with no time left finishes at the next advance.
    clock->AdvanceRealTime(0.1f);
    Runtime::Bioroot::BioRootProcessSnapshot snapshot;
    ASSERT_TRUE(machine.TryGetProcess(1, snapshot));
    EXPECT_TRUE(snapshot.IsReady);
}

TEST_F(BioRootProcessorTest, CaptureAndRestoreRoundTripWithThePityLists) {
    Processor& machine = Machine();
    machine.ProcessingCapacity = 2;
    Hold(corpse.get(), 2);
    ASSERT_TRUE(machine.TryInteract(*interactor));
    // Makes the remaining time differ from the duration, 100 against 150 seconds, so swapping the
    // two would show in the comparison.
    clock->AdvanceRealTime(Hour);
    // Added after the start, since a filled chest would have refused it; the save now carries both
    // a running job and chest contents.
    ASSERT_TRUE(ChestOf(machine).TryAdd(culture.get(), 1));
    const BioRootSaveData saved = machine.CaptureSave("BioRoot_A");
    EXPECT_EQ(saved.ObjectId, std::optional<std::string>("BioRoot_A"));
    ASSERT_EQ(saved.ProcessingJobs->size(), 1u);
    EXPECT_LE((*saved.ProcessingJobs)[0]->RemainingTime, (*saved.ProcessingJobs)[0]->Duration);

    Processor& copy = Machine(nullptr, "Copy");
    const auto materials = [this](const std::string& id) -> const Material* { return id == "zombie_corpse" ? corpse.get() : nullptr; };
    const auto items = [this](const std::string& id) -> const Config::Inventory::Item::InventoryItemConfig* {
        for (const auto* item : {soil.get(), seed.get(), culture.get()})
            if (item->Id == id) return item;
        return nullptr;
    };
    copy.RestoreSave(&saved, materials, items);
    // Comparing whole records covers capacity, jobs and chest together. The same object id is
    // passed in, so the different name of the copy does not matter.
    EXPECT_EQ(copy.CaptureSave("BioRoot_A"), saved);
    EXPECT_EQ(Contents(ChestOf(copy)), std::vector<std::string>{"frost_gene_culturex1"});

    // The shared pity lists survive their own round trip.
    using Infrastructure::Services::PlayerSaves::BioRootDropPitySaveData;
    builder.DropPity().Restore({{BioRootDropPitySaveData{"zombie_corpse", "pea_shooter_seed", 4}}});
    const auto pity = builder.DropPity().Capture();
    Runtime::Bioroot::BioRootOutputStackBuilder other{random};
    // Constructed in place so that the list exists, though empty, before records are pushed
    // through the arrow operator.
    Infrastructure::Services::PlayerSaves::NullableList<BioRootDropPitySaveData> list{std::in_place};
    for (const auto& record : pity) list->push_back(record);
    other.DropPity().Restore(list);
    EXPECT_EQ(other.DropPity().Capture(), pity);
}

} // namespace
