/*
 * Runs the components that turn game events into quest progress against a real quest controller,
 * with saving faked. Each case restarts the quest, wakes one tracker, sends it signals or trigger
 * entries and reads the progress of the tracked step after each. The quest has three steps, so a
 * case can place itself before, on or after the step a tracker serves. Trackers are given a raw
 * pointer to the controller, so a loop has to drop its tracker before Restart replaces that
 * controller.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/Physics/BoxCollider.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"
#include "Runtime/Bioroot/BioRootRig.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/EnemyWaveConfig.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Quests/QuestBioRootOutputCollectTracker.h"
#include "Runtime/Quests/QuestBioRootProcessTracker.h"
#include "Runtime/Quests/QuestInventoryStepTrigger.h"
#include "Runtime/Quests/QuestItemCollectTracker.h"
#include "Runtime/Quests/QuestWaveCompleteTracker.h"

namespace {

using namespace Infrastructure::Services::Quests;
using namespace Runtime::GameSignals;
using Runtime::Quests::QuestBioRootOutputCollectTracker;
using Runtime::Quests::QuestBioRootProcessTracker;
using Runtime::Quests::QuestInventoryStepTrigger;
using Runtime::Quests::QuestItemCollectTracker;
using Runtime::Quests::QuestWaveCompleteTracker;

std::shared_ptr<QuestStepConfig> Step(const std::string& id, int required) {
    auto step = std::make_shared<QuestStepConfig>();
    step->SetName("Quests/Steps/" + id);
    step->Id = id;
    step->RequiredProgress = required;
    return step;
}

// The bioroot world with a real quest controller running a quest of three steps: a warm-up
// step, the tracked step (needing 5) and a later one.
class QuestTrackerTest : public BioRootWorld {
protected:
    // The controller is given the addresses of these two fakes, so they are declared before it and
    // are destroyed after it.
    FakePlayerSaveService saves;
    FakeSaveRequestService questRequests;
    std::unique_ptr<QuestController> controller;
    std::shared_ptr<QuestStepConfig> before = Step("Before", 1);
    std::shared_ptr<QuestStepConfig> tracked = Step("Tracked", 5);
    std::shared_ptr<QuestStepConfig> after = Step("After", 1);
    // Member initialisers run in declaration order, so this has to stay below the three steps it
    // copies into the quest. Automatic start is off, which leaves Restart as the one place that
    // starts it.
    std::shared_ptr<QuestConfig> quest = [this] {
        auto q = std::make_shared<QuestConfig>();
        q->SetName("Quests/Tracked");
        q->Id = "Tracked";
        q->StartAutomatically = false;
        q->Steps = {before, tracked, after};
        return q;
    }();

    void SetUp() override {
        BioRootWorld::SetUp();
        Restart();
    }
    // A fresh controller on an empty save, the quest on its warm-up step.
    void Restart() {
        // Has to come before Construct, which is handed this save: progress left from an earlier
        // case could otherwise be picked up by the new controller.
        saves.Tree.QuestProgress->clear();
        controller = std::make_unique<QuestController>();
        controller->Quests.push_back(quest);
        controller->Construct(&saves, &questRequests);
        ASSERT_TRUE(controller->StartQuest(quest.get()));
    }
    // The warm-up step needs 1, so a single unit completes it and makes the tracked step current.
    // An ASSERT in a helper like this one only leaves the helper; the calling test runs on.
    void ReachTrackedStep() { ASSERT_TRUE(controller->AddStepProgress(quest.get(), before.get(), 1)); }
    // The tracked step's progress; its requirement once completed.
    int Progress() {
        // The 5 repeats the requirement given to the tracked step above, so the two have to be
        // changed together.
        if (controller->GetState(quest.get(), tracked.get()) == QuestStepState::Completed) return 5;
        return controller->GetStepProgress(quest.get(), tracked.get());
    }

    // As the scene does it: fields first, then injection, then the object wakes.
    template <class T, class Setup>
    T& Tracker(Setup&& setup) {
        Engine::GameObject& object = scene->CreateGameObject("Tracker");
        // Inactive while the fields are set, so what the tracker does on waking, such as
        // correcting amounts or reporting a missing item, sees the final values.
        object.SetActive(false);
        T& tracker = object.AddComponent<T>();
        tracker.Quest = quest;
        tracker.Step = tracked;
        setup(tracker);
        object.SetActive(true);
        return tracker;
    }
    template <class Signal>
    void Publish(const Signal& signal) {
        bus.Publish(signal);
    }
    void Drop(Engine::Behaviour& tracker) {
        Engine::Destroy(tracker.GetGameObject());
        // A step of zero seconds carries out the destruction without letting time pass for the
        // rest of the world.
        host.Step(0.0f);
    }
};

TEST_F(QuestTrackerTest, TheOutputCollectorCountsEachCollectionWhileItsStepIsCurrent) {
    struct Case {
        const char* Name;
        int Amount;
        int Expected;
    };
    // A zero or negative amount would add nothing or take progress away: it loads as 1.
    const Case cases[] = {{"one", 1, 1}, {"two", 2, 2}, {"zero", 0, 1}, {"negative", -3, 1}};
    Processor& machine = Machine();
    for (const Case& c : cases) {
        Restart();
        auto& tracker = Tracker<QuestBioRootOutputCollectTracker>([&](auto& t) {
            t.ProgressAmount = c.Amount;
            t.Construct(controller.get(), &bus);
        });
        ReachTrackedStep();
        // A signal without a storage has to be ignored, even though the step is current.
        Publish(BioRootOutputCollectedSignal{nullptr});
        EXPECT_EQ(Progress(), 0) << c.Name << ": no store, no count";
        Publish(BioRootOutputCollectedSignal{machine.ResolvedOutputStorage()});
        EXPECT_EQ(Progress(), c.Expected) << c.Name;
        // The same storage is collected from twice and counts twice. The largest case reaches 4,
        // which stays below the 5 that would complete the step and hide a wrong sum.
        Publish(BioRootOutputCollectedSignal{machine.ResolvedOutputStorage()});
        EXPECT_EQ(Progress(), 2 * c.Expected) << c.Name << ": no once-only guard";
        Drop(tracker);
    }
}

TEST_F(QuestTrackerTest, TheOutputCollectorIgnoresOtherStepsAndListensOnlyWhileEnabled) {
    Processor& machine = Machine();
    auto& tracker = Tracker<QuestBioRootOutputCollectTracker>([&](auto& t) { t.Construct(controller.get(), &bus); });
    Publish(BioRootOutputCollectedSignal{machine.ResolvedOutputStorage()});
    EXPECT_EQ(controller->GetStepProgress(quest.get(), before.get()), 0) << "the warm-up step is not its step";
    ReachTrackedStep();
    tracker.SetEnabled(false);
    Publish(BioRootOutputCollectedSignal{machine.ResolvedOutputStorage()});
    EXPECT_EQ(Progress(), 0);
    tracker.SetEnabled(true);
    // Exactly 1 is expected: the signal sent while disabled is not made up for, and enabling again
    // must not leave the tracker subscribed twice.
    Publish(BioRootOutputCollectedSignal{machine.ResolvedOutputStorage()});
    EXPECT_EQ(Progress(), 1);
}

TEST_F(QuestTrackerTest, TheProcessTrackerCountsItsMaterialAsTheSwitchesSay) {
    auto bones = MakeCorpse("bone_pile", 1.0f, 1);
    struct Case {
        const char* Name;
        bool Required;   // RequiredMaterial is the corpse
        bool OnlyActive;
        bool Once;
        int Amount;
        bool OnWarmUp;   // published while the warm-up step is current
        bool Bones;      // the other material
        std::vector<int> Expected; // progress after each of three starts
        bool Completed;
    };
    // Three starts of 2 would make 6, but progress is held at the step's 5, hence 2, 4, 5. Once is
    // on in every row and still lets several starts count, so for this tracker it takes effect
    // when the step completes and not after the first start. Zero and negative amounts count as 1,
    // giving 1, 2, 3.
    const Case cases[] = {
        {"any material", false, true, true, 2, false, true, {2, 4, 5}, true},
        {"its material", true, true, true, 2, false, false, {2, 4, 5}, true},
        {"another material", true, true, true, 2, false, true, {0, 0, 0}, false},
        {"zero loads as one", false, true, true, 0, false, false, {1, 2, 3}, false},
        {"negative loads as one", false, true, true, -3, false, false, {1, 2, 3}, false},
        {"not current", false, true, true, 1, true, false, {0, 0, 0}, false},
        // Off, the controller still refuses a step that is not current.
        {"not current, unchecked", false, false, true, 1, true, false, {0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        Restart();
        auto& tracker = Tracker<QuestBioRootProcessTracker>([&](auto& t) {
            // Left unset otherwise, which accepts any material.
            if (c.Required) t.RequiredMaterial = corpse;
            t.OnlyWhenStepActive = c.OnlyActive;
            t.CompleteOnce = c.Once;
            t.ProgressAmount = c.Amount;
            t.Construct(controller.get(), &bus);
        });
        if (!c.OnWarmUp) ReachTrackedStep();
        std::vector<int> seen;
        for (int i = 0; i < 3; ++i) {
            Publish(BioRootProcessingStartedSignal{nullptr, c.Bones ? bones.get() : corpse.get(), nullptr});
            seen.push_back(Progress());
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
        EXPECT_EQ(tracker.HasCompleted(), c.Completed) << c.Name;
        Drop(tracker);
    }
}

TEST_F(QuestTrackerTest, TheProcessTrackerTopsUpAFinishedBatchOnlyDuringItsBonusStep) {
    Processor& machine = Machine();
    // The entry called empty has an amount but no item. It sits between the two real ones, so the
    // test also shows that it is skipped without ending the list early.
    Config::Inventory::Item::BioRootMaterialOutput soilBonus, seedBonus, empty;
    soilBonus.Item = soil;
    soilBonus.Amount = 1;
    seedBonus.Item = seed;
    seedBonus.Amount = 1;
    empty.Amount = 4;
    auto bones = MakeCorpse("bone_pile", 1.0f, 1);
    auto& tracker = Tracker<QuestBioRootProcessTracker>([&](auto& t) {
        t.BonusStep = after;
        t.RequiredMaterial = corpse;
        t.BonusOutputs = {soilBonus, empty, seedBonus};
        t.Construct(controller.get(), &bus);
    });
    (void)tracker;
    // The quest is still on its warm-up step, so the right material alone earns no bonus.
    Publish(BioRootProcessedSignal{&machine, corpse.get(), nullptr});
    EXPECT_TRUE(Contents(ChestOf(machine)).empty()) << "the bonus step is not current";

    ReachTrackedStep();
    // Setting the tracked step to its full 5 completes it, which makes the bonus step current.
    ASSERT_TRUE(controller->SetStep(quest.get(), tracked.get(), 5));
    ASSERT_EQ(controller->CurrentStep(), after.get());
    Publish(BioRootProcessedSignal{&machine, bones.get(), nullptr});
    EXPECT_TRUE(Contents(ChestOf(machine)).empty()) << "another material gets no bonus";
    // A signal without a machine has nowhere to put a bonus and has to pass without harm. The next
    // one names the machine and fills its chest.
    Publish(BioRootProcessedSignal{nullptr, corpse.get(), nullptr});
    Publish(BioRootProcessedSignal{&machine, corpse.get(), nullptr});
    EXPECT_EQ(Contents(ChestOf(machine)), (std::vector<std::string>{"fertile_soilx1", "pea_shooter_seedx1"}));
    // The bonus amounts are levels to reach and not amounts to add. The chest already holds one of
    // each, so a second batch leaves it at one and not two.
    Publish(BioRootProcessedSignal{&machine, corpse.get(), nullptr});
    EXPECT_EQ(Contents(ChestOf(machine)), (std::vector<std::string>{"fertile_soilx1", "pea_shooter_seedx1"}))
        << "topped up, not added again";
}

TEST_F(QuestTrackerTest, TheInventoryTriggerCountsOnceThePlayerCarriesEnough) {
    Engine::GameObject& playerRoot = scene->CreateGameObject("PlayerRoot");
    playerRoot.SetTag("Player");
    // Interactor and inventory sit on the root while the collider that enters is on a child, so
    // the trigger has to search upwards from the collider to find who is carrying.
    auto& carrier = playerRoot.AddComponent<Runtime::Player::Interactor>();
    auto& pockets = playerRoot.AddComponent<Runtime::Inventory::Inventory>();
    pockets.ConfigureSlots(4, 4);
    carrier.inventory = &pockets;
    Engine::GameObject& feet = playerRoot.CreateChild("Feet");
    auto& feetCollider = feet.AddComponent<Engine::BoxCollider>();
    Engine::GameObject& stranger = scene->CreateGameObject("Stranger");
    auto& strangerCollider = stranger.AddComponent<Engine::BoxCollider>();

    struct Case {
        const char* Name;
        int Amount;
        int RequiredAmount;
        bool Once;
        std::string Tag;
        std::vector<int> Carried;   // seeds carried at each entry
        std::vector<int> Expected;  // progress after each entry
    };
    // With Once on, this trigger stops after its first counted entry, though the step is only at 1
    // of 5: carrying 1, 2, 2 with 2 needed gives 0, 1, 1. Without it every entry adds 2 until the
    // step's 5 holds the sum. A required amount of zero is raised to one, so empty pockets do not
    // count.
    const Case cases[] = {
        {"one short, then enough, then again", 1, 2, true, "Player", {1, 2, 2}, {0, 1, 1}},
        {"counts every entry without once", 2, 1, false, "Player", {1, 1, 1}, {2, 4, 5}},
        {"negative loads as one", -3, 1, true, "Player", {1, 1}, {1, 1}},
        {"zero carried needs one", 0, 0, true, "Player", {0, 1}, {0, 1}},
        {"another tag", 1, 1, true, "Enemy", {3}, {0}},
    };
    for (const Case& c : cases) {
        Restart();
        ReachTrackedStep();
        auto& trigger = Tracker<QuestInventoryStepTrigger>([&](auto& t) {
            t.RequiredItem = seed;
            t.RequiredAmount = c.RequiredAmount;
            t.ProgressAmount = c.Amount;
            t.CompleteOnce = c.Once;
            t.RequiredTag = c.Tag;
            t.Construct(controller.get());
        });
        std::vector<int> seen;
        for (int carried : c.Carried) {
            // Emptied before each entry, so the listed numbers are what is carried at that moment
            // and do not add up.
            pockets.Clear();
            if (carried > 0) {
                ASSERT_TRUE(pockets.TryAdd(seed.get(), carried));
            }
            // The child's own tag differs; the root carries "Player".
            trigger.OnTriggerEnter(feetCollider);
            seen.push_back(Progress());
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
        // Called directly, without physics. This collider has no interactor above it, so whatever
        // the case, progress must stay where the last entry left it.
        trigger.OnTriggerEnter(strangerCollider);
        EXPECT_EQ(Progress(), c.Expected.back()) << c.Name << ": a collider without an interactor";
        Drop(trigger);
    }
}

TEST_F(QuestTrackerTest, ATrackerWithoutItsRequiredItemIsNamedWhenItLoadsAndCountsNothing) {
    // Opened before the trackers are made, because they report the missing item while waking
    // inside Tracker and an error logged earlier would be missed.
    Engine::CaptureLogScope captured;
    ReachTrackedStep();
    auto& trigger = Tracker<QuestInventoryStepTrigger>([&](auto& t) { t.Construct(controller.get()); });
    trigger.GetGameObject().SetName("GreenhouseDoorTrigger");
    auto& collector = Tracker<QuestItemCollectTracker>([&](auto& t) { t.Construct(controller.get(), backpack, &bus); });
    EXPECT_TRUE(captured.Sink().Contains(Engine::LogLevel::Error, "QuestInventoryStepTrigger"));
    EXPECT_TRUE(captured.Sink().Contains(Engine::LogLevel::Error, "QuestItemCollectTracker"));
    EXPECT_TRUE(captured.Sink().Contains(Engine::LogLevel::Error, "Tracker"));
    // The step is current and the inventory is the right one, so the missing required item is all
    // that keeps these three seeds from counting.
    Publish(InventoryItemAddedSignal{backpack, seed.get(), 3});
    EXPECT_EQ(Progress(), 0);
    (void)collector;
}

TEST_F(QuestTrackerTest, TheItemCollectorCountsUnitsOfItsItemInThePlayersInventory) {
    Engine::GameObject& chestObject = scene->CreateGameObject("DeliveryChest");
    auto& deliveryChest = chestObject.AddComponent<Runtime::Inventory::Inventory>();
    struct Case {
        const char* Name;
        int PerItem;
        bool Injected;
        bool Once;
        std::vector<InventoryItemAddedSignal> Signals;
        std::vector<int> Expected;
    };
    const auto* s = seed.get();
    const auto* o = soil.get();
    // Progress is units times the amount per item: 2 times 2 gives 4, and 3 times 2 gives 6, held
    // at 5. The row with four signals tries another item, no item, a count of zero and a negative
    // count, none of which may add or take away progress.
    const Case cases[] = {
        {"two per item, two added", 2, true, true, {{backpack, s, 2}}, {4}},
        // Six in one call, which the controller holds at the step's five.
        {"two per item, three added", 2, true, true, {{backpack, s, 3}}, {5}},
        {"other inventories when injected", 1, true, true, {{&deliveryChest, s, 3}, {backpack, s, 1}}, {0, 1}},
        {"any inventory without one", 1, false, true, {{&deliveryChest, s, 3}}, {3}},
        {"other items, none and zero", 1, true, true, {{backpack, o, 3}, {backpack, nullptr, 3}, {backpack, s, 0}, {backpack, s, -2}}, {0, 0, 0, 0}},
        {"zero per item loads as one", 0, true, true, {{backpack, s, 2}}, {2}},
        {"negative per item loads as one", -3, true, true, {{backpack, s, 2}}, {2}},
        {"the product saturates", INT_MAX, true, true, {{backpack, s, 3}}, {5}},
    };
    for (const Case& c : cases) {
        Restart();
        auto& tracker = Tracker<QuestItemCollectTracker>([&](auto& t) {
            t.RequiredItem = seed;
            t.ProgressPerItem = c.PerItem;
            t.CompleteOnce = c.Once;
            // Passing no inventory widens the tracker: additions to any inventory then count, as
            // the delivery chest case shows.
            t.Construct(controller.get(), c.Injected ? backpack : nullptr, &bus);
        });
        ReachTrackedStep();
        std::vector<int> seen;
        for (const auto& signal : c.Signals) {
            Publish(signal);
            seen.push_back(Progress());
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
        Drop(tracker);
    }
    // Products too large for an int stop at INT_MAX. The second pair multiplies to 2 to the power
    // of 32, whose low 32 bits are all zero, so a product cut to that width would look like no
    // progress at all.
    EXPECT_EQ(QuestItemCollectTracker::ProgressFor(INT_MAX, 2), INT_MAX);
    EXPECT_EQ(QuestItemCollectTracker::ProgressFor(1 << 20, 1 << 12), INT_MAX);
    EXPECT_EQ(QuestItemCollectTracker::ProgressFor(2, 3), 6);
}

TEST_F(QuestTrackerTest, TheWaveTrackerCountsTheWavesOfItsSpawnerAsAsked) {
    Engine::GameObject& ours = scene->CreateGameObject("Spawner");
    // Both spawners stay inactive: they serve only as identities to compare with the sender in a
    // signal and must not start waves of their own.
    ours.SetActive(false);
    auto& spawner = ours.AddComponent<Runtime::Enemy::Spawning::EnemySpawner>();
    Engine::GameObject& theirs = scene->CreateGameObject("OtherSpawner");
    theirs.SetActive(false);
    auto& other = theirs.AddComponent<Runtime::Enemy::Spawning::EnemySpawner>();
    auto first = std::make_shared<Runtime::Enemy::Spawning::EnemyWaveConfig>();
    auto second = std::make_shared<Runtime::Enemy::Spawning::EnemyWaveConfig>();
    struct Case {
        const char* Name;
        bool RequireFirst;
        int Index;
        int Amount;
        std::vector<WaveCompletedSignal> Signals;
        std::vector<int> Expected;
    };
    // A signal holds the spawner, the wave asset and the wave's index. Each filter is tried alone:
    // the asset row accepts its wave at index 3, and the index row sends the same asset twice and
    // counts only index 2. In the first row the third signal comes from the other spawner, so
    // progress stays at 2.
    const Case cases[] = {
        {"every wave of its spawner", false, -1, 1, {{&spawner, first.get(), 0}, {&spawner, second.get(), 1}, {&other, first.get(), 2}}, {1, 2, 2}},
        {"only its wave asset", true, -1, 1, {{&spawner, second.get(), 0}, {&spawner, first.get(), 3}}, {0, 1}},
        {"only its index", false, 2, 1, {{&spawner, first.get(), 1}, {&spawner, first.get(), 2}}, {0, 1}},
        {"any negative index is any", false, -7, 1, {{&spawner, first.get(), 4}}, {1}},
        {"zero loads as one", false, -1, 0, {{&spawner, first.get(), 0}}, {1}},
        {"negative loads as one", false, -1, -3, {{&spawner, first.get(), 0}}, {1}},
    };
    for (const Case& c : cases) {
        Restart();
        ReachTrackedStep();
        auto& tracker = Tracker<QuestWaveCompleteTracker>([&](auto& t) {
            if (c.RequireFirst) t.RequiredWave = first;
            t.RequiredWaveIndex = c.Index;
            t.ProgressAmount = c.Amount;
            t.Construct(controller.get(), &spawner, &bus);
        });
        std::vector<int> seen;
        for (const auto& signal : c.Signals) {
            Publish(signal);
            seen.push_back(Progress());
        }
        EXPECT_EQ(seen, c.Expected) << c.Name;
        // Negative indexes are brought to -1 in the field itself, so -7 reads back as -1 while 2
        // is kept.
        EXPECT_EQ(tracker.RequiredWaveIndex, std::max(-1, c.Index)) << c.Name;
        Drop(tracker);
    }
}

TEST_F(QuestTrackerTest, ATrackerThatCompletedItsStepCountsNoMore) {
    // No spawner is injected and no wave is required, so even a signal with null for both counts.
    // An amount of 5 completes the step in one go.
    auto& tracker = Tracker<QuestWaveCompleteTracker>([&](auto& t) {
        t.ProgressAmount = 5;
        t.Construct(controller.get(), nullptr, &bus);
    });
    ReachTrackedStep();
    Publish(WaveCompletedSignal{nullptr, nullptr, 0});
    EXPECT_TRUE(tracker.HasCompleted());
    EXPECT_EQ(controller->CurrentStep(), after.get());
    // Even when the step is set current again by hand, the tracker is done.
    tracker.OnlyWhenStepActive = false;
    // The check for the current step is now off, so it cannot be what stops this signal. The step
    // after needs a single unit and would be finished if the signal were counted there.
    Publish(WaveCompletedSignal{nullptr, nullptr, 0});
    EXPECT_EQ(controller->CurrentStep(), after.get());
}

} // namespace
