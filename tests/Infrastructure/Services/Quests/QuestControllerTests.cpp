/*
 * Drives QuestController through starting, progress, completion and restoring, and checks its
 * return values, its events, the saved record and the checkpoint requests. Most tests use the
 * controller alone: Configure hands it quests and fake services, Record turns its events into
 * lines of a journal, and the test compares the journal with the expected order. Restore tests put
 * a saved record into the fake first, then initialise a new controller. The last tests run it in a
 * scene, where frames, Start and the order of injection matter. Quests, services and saved records
 * have to be in place before the first query or start, because that initialises the controller.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/MonoInstaller.h"
#include "Engine/Host.h"
#include "Engine/Scene/SceneManager.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestFakes.h"

namespace {

using namespace Infrastructure::Services::Quests;
using Infrastructure::Services::PlayerSaves::QuestProgressSaveData;
using Journal = std::vector<std::string>;

// Builds a step in memory, with an asset name that ends in the id. The same step object may be put
// into several quests, because the configs hold shared pointers.
std::shared_ptr<QuestStepConfig> Step(const std::string& id, int required = 1) {
    auto step = std::make_shared<QuestStepConfig>();
    step->SetName("Quests/Steps/" + id);
    step->Id = id;
    step->RequiredProgress = required;
    return step;
}

std::shared_ptr<QuestConfig> Quest(const std::string& id, std::vector<std::shared_ptr<QuestStepConfig>> steps,
                                   bool startAutomatically = true) {
    auto quest = std::make_shared<QuestConfig>();
    quest->SetName("Quests/" + id);
    quest->Id = id;
    quest->StartAutomatically = startAutomatically;
    for (auto& step : steps) quest->Steps.push_back(step);
    return quest;
}

// Records every controller event as one line, while the subscriptions live.
[[nodiscard]] std::vector<Engine::Subscription> Record(QuestController& controller, Journal& journal) {
    // The handlers capture the journal by reference, so it has to outlive the returned
    // subscriptions. The result must be kept: if it were dropped, the handlers would be removed
    // before any event arrived.
    std::vector<Engine::Subscription> subscriptions;
    subscriptions.push_back(controller.QuestStarted.Add([&](const QuestConfig& q) { journal.push_back("QuestStarted " + q.Id); }));
    subscriptions.push_back(controller.StepStarted.Add([&](const QuestConfig& q, const QuestStepConfig& s, int i) {
        journal.push_back("StepStarted " + q.Id + " " + s.Id + " " + std::to_string(i));
    }));
    subscriptions.push_back(controller.StepProgressChanged.Add([&](const QuestConfig& q, const QuestStepConfig& s, int c, int r) {
        journal.push_back("Progress " + q.Id + " " + s.Id + " " + std::to_string(c) + "/" + std::to_string(r));
    }));
    subscriptions.push_back(controller.StepCompleted.Add([&](const QuestConfig& q, const QuestStepConfig& s, int i) {
        journal.push_back("StepCompleted " + q.Id + " " + s.Id + " " + std::to_string(i));
    }));
    subscriptions.push_back(controller.QuestCompleted.Add([&](const QuestConfig& q) { journal.push_back("QuestCompleted " + q.Id); }));
    return subscriptions;
}

// A null stepId leaves CurrentStepId at its default, so a record without a step id can be built as
// well as one with a given text. The quest id doubles as the quest name.
QuestProgressSaveData Saved(const char* questId, const char* stepId, int index, int progress, bool started = true,
                            bool completed = false) {
    QuestProgressSaveData record;
    record.QuestId = questId;
    record.QuestName = questId;
    if (stepId != nullptr) record.CurrentStepId = stepId;
    record.CurrentStepIndex = index;
    record.CurrentStepProgress = progress;
    record.IsStarted = started;
    record.IsCompleted = completed;
    return record;
}

class QuestControllerTest : public ::testing::Test {
protected:
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    QuestController controller;
    Journal journal;

    // The tests count on these requirements: Read needs 1, Gather 3 and Plant 2, at step indexes
    // 0, 1 and 2.
    std::shared_ptr<QuestStepConfig> read = Step("Read");
    std::shared_ptr<QuestStepConfig> gather = Step("Gather", 3);
    std::shared_ptr<QuestStepConfig> plant = Step("Plant", 2);
    std::shared_ptr<QuestConfig> tutorial = Quest("Tutorial", {read, gather, plant});

    // Recording starts last but before any quest is started, so the journal misses no event.
    // Handlers a test adds before calling this run ahead of the journal's. With withSaves false,
    // Construct is not called at all.
    void Configure(std::vector<std::shared_ptr<QuestConfig>> quests, bool withSaves = true) {
        for (auto& q : quests) controller.Quests.push_back(q);
        if (withSaves) controller.Construct(&saves, &requests);
        recording = Record(controller, journal);
    }
    // Declared last so that it is destroyed first: the handlers go away while the controller and
    // the journal they refer to still exist.
    std::vector<Engine::Subscription> recording;
};

TEST_F(QuestControllerTest, StartProgressAndCompletionRaiseEventsInOrder) {
    Configure({tutorial});

    ASSERT_TRUE(controller.StartQuest(tutorial.get()));
    // Starting reports the first step's progress at once, as 0/1, so a listener can show a counter
    // without asking for it.
    EXPECT_EQ(journal, (Journal{"QuestStarted Tutorial", "StepStarted Tutorial Read 0", "Progress Tutorial Read 0/1"}));

    journal.clear();
    // One call causes four events: Read reaches 1/1 and completes, then Gather starts and reports
    // 0/3. Progress beyond a requirement does not carry over to the next step.
    ASSERT_TRUE(controller.AddStepProgress(tutorial.get(), read.get(), 1));
    EXPECT_EQ(journal, (Journal{"Progress Tutorial Read 1/1", "StepCompleted Tutorial Read 0",
                                "StepStarted Tutorial Gather 1", "Progress Tutorial Gather 0/3"}));

    journal.clear();
    ASSERT_TRUE(controller.AddStepProgress(tutorial.get(), gather.get(), 2));
    // SetStep takes an absolute value where AddStepProgress adds. Gather is at 2, the 10 is cut to
    // its requirement of 3, and the step completes.
    ASSERT_TRUE(controller.SetStep(tutorial.get(), gather.get(), 10));
    ASSERT_TRUE(controller.SetStep(tutorial.get(), plant.get(), 2));
    EXPECT_EQ(journal, (Journal{"Progress Tutorial Gather 2/3", "Progress Tutorial Gather 3/3",
                                "StepCompleted Tutorial Gather 1", "StepStarted Tutorial Plant 2",
                                "Progress Tutorial Plant 0/2", "Progress Tutorial Plant 2/2",
                                "StepCompleted Tutorial Plant 2", "QuestCompleted Tutorial"}))
        << "a value above the requirement completes at the requirement";

    EXPECT_TRUE(controller.IsQuestCompleted(tutorial.get()));
    EXPECT_FALSE(controller.StartQuest(tutorial.get())) << "a completed quest is never restarted";
    const auto* record = saves.Find("Tutorial");
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->IsCompleted);
    // After the last step the index is one past the end, 3 for three steps, and the step id is
    // blank, so the finished quest points at no step.
    EXPECT_EQ(record->CurrentStepIndex, 3);
    EXPECT_EQ(record->CurrentStepId, std::string());
    EXPECT_EQ(record->QuestName, "Tutorial");
}

TEST_F(QuestControllerTest, ListenersSeeTheSaveAlreadyUpdated) {
    Configure({tutorial});
    std::vector<std::string> seen;
    const auto stepStartedSubscription = controller.StepStarted.Add([&](const QuestConfig&, const QuestStepConfig&, int) {
        // Reads the record from inside the event. It already names the step that is starting, so
        // the controller has to write the save before it raises events.
        seen.push_back(saves.Find("Tutorial")->CurrentStepId.value_or("?"));
    });
    const auto questCompletedSubscription = controller.QuestCompleted.Add([&](const QuestConfig&) {
        seen.push_back(saves.Find("Tutorial")->IsCompleted ? "completed" : "running");
    });
    controller.StartQuest(tutorial.get());
    controller.SetStep(tutorial.get(), read.get(), 1);
    controller.SetStep(tutorial.get(), gather.get(), 3);
    controller.SetStep(tutorial.get(), plant.get(), 2);
    EXPECT_EQ(seen, (std::vector<std::string>{"Read", "Gather", "Plant", "completed"}));
    // The minimum of 7 is one start, three progress changes, two moves to a next step and one
    // completion of the quest.
    EXPECT_GE(requests.Checkpoints, 7) << "every start, move, progress and completion asks for a checkpoint";
}

TEST_F(QuestControllerTest, RefusesWhatIsNotTheCurrentStepOrChangesNothing) {
    auto other = Quest("Other", {Step("Elsewhere")});
    auto unconfigured = Quest("Unconfigured", {Step("X")});
    Configure({tutorial, other});
    controller.StartQuest(tutorial.get());
    journal.clear();
    // Starting the quest has already asked for checkpoints, so the refused calls are measured
    // against this count and not against zero.
    const int checkpoints = requests.Checkpoints;

    EXPECT_FALSE(controller.AddStepProgress(tutorial.get(), gather.get(), 1)) << "not current yet";
    EXPECT_FALSE(controller.SetStep(tutorial.get(), read.get(), 0)) << "unchanged";
    // Progress is at 0 and cannot go below it, so adding -4 leaves 0. An unchanged value counts as
    // refused: it returns false, raises no event and requests no checkpoint.
    EXPECT_FALSE(controller.AddStepProgress(tutorial.get(), read.get(), -4)) << "floors at 0: unchanged";
    EXPECT_FALSE(controller.SetStep(other.get(), read.get(), 1)) << "step of another quest";
    EXPECT_FALSE(controller.StartQuest(unconfigured.get()));
    EXPECT_FALSE(controller.StartQuest(std::string("  ")));
    // nullptr selects the overload that takes a quest pointer, because that conversion is
    // preferred over building a std::string.
    EXPECT_FALSE(controller.StartQuest(nullptr));
    EXPECT_FALSE(controller.StartQuest(tutorial.get())) << "already started";
    EXPECT_FALSE(controller.SetStep(tutorial.get(), nullptr, 1));
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(requests.Checkpoints, checkpoints);

    // The same overload accepts the id of a configured quest, so the refusal of the blank id above
    // came from the id itself.
    EXPECT_TRUE(controller.StartQuest(std::string("Other")));
}

TEST_F(QuestControllerTest, Queries) {
    auto later = Quest("Later", {Step("L1")});
    Configure({tutorial, later});
    // Later is started first but configured second. CurrentQuest still returns the tutorial, so
    // the order of configuration decides and not the order of starting.
    controller.StartQuest(later.get());
    controller.StartQuest(tutorial.get());
    controller.SetStep(tutorial.get(), read.get(), 1);
    controller.AddStepProgress(tutorial.get(), gather.get(), 2);

    EXPECT_EQ(controller.CurrentQuest(), tutorial.get()) << "the first configured quest with an active step";
    EXPECT_EQ(controller.CurrentStep(), gather.get());
    EXPECT_EQ(controller.CurrentQuestId(), "Tutorial");
    EXPECT_EQ(controller.GetCurrentStepProgress(), 2);
    EXPECT_EQ(controller.GetStepProgress(tutorial.get(), gather.get()), 2);
    EXPECT_EQ(controller.GetStepProgress(tutorial.get(), plant.get()), 0);

    struct Case {
        const QuestStepConfig* Step;
        QuestStepState State;
    };
    // A step that belongs to no quest is reported as Inactive, the same answer as for a step that
    // has not been reached.
    const auto stranger = Step("Stranger");
    for (const auto& c : {Case{read.get(), QuestStepState::Completed}, Case{gather.get(), QuestStepState::Active},
                          Case{plant.get(), QuestStepState::Inactive}, Case{stranger.get(), QuestStepState::Inactive}}) {
        EXPECT_EQ(controller.GetState(tutorial.get(), c.Step), c.State) << c.Step->Id;
    }

    const auto sameId = Step("Gather", 3); // another asset with the current step's id
    // Steps are compared by id and not by address, so a second object with the id "Gather" counts
    // as the current step.
    EXPECT_TRUE(controller.IsCurrentStep(tutorial.get(), sameId.get()));
    // Gather is at 2 of 3, so adding 1 reaches the requirement and adding -5 does not. Plant is
    // not the current step, so even 100 would not complete it. These calls only ask; they change
    // no progress.
    EXPECT_TRUE(controller.WillStepComplete(tutorial.get(), gather.get(), 1));
    EXPECT_FALSE(controller.WillStepComplete(tutorial.get(), gather.get(), -5));
    EXPECT_FALSE(controller.WillStepComplete(tutorial.get(), plant.get(), 100));
    EXPECT_TRUE(controller.IsQuestStarted(later.get()));
    EXPECT_FALSE(controller.IsQuestCompleted(later.get()));
    EXPECT_FALSE(controller.IsQuestStarted(nullptr));
}

TEST_F(QuestControllerTest, EmptyStepEntriesAreSkipped) {
    auto hollow = Quest("Hollow", {});
    // A quest with only empty entries has no step to run, so starting it completes it at once and
    // raises no step events.
    hollow->Steps = {nullptr, nullptr};
    auto gappy = Quest("Gappy", {});
    gappy->Steps = {nullptr, read, nullptr, plant};
    Configure({hollow, gappy});

    ASSERT_TRUE(controller.StartQuest(hollow.get()));
    EXPECT_EQ(journal, (Journal{"QuestStarted Hollow", "QuestCompleted Hollow"}));

    journal.clear();
    controller.StartQuest(gappy.get());
    controller.SetStep(gappy.get(), read.get(), 1);
    // Skipped entries still count in the index: Read is reported as 1 and Plant as 3, their
    // positions in Steps. Saved indexes use the same numbering.
    EXPECT_EQ(journal, (Journal{"QuestStarted Gappy", "StepStarted Gappy Read 1", "Progress Gappy Read 0/1",
                                "Progress Gappy Read 1/1", "StepCompleted Gappy Read 1", "StepStarted Gappy Plant 3",
                                "Progress Gappy Plant 0/2"}));
}

TEST_F(QuestControllerTest, ADuplicateQuestIdIsTrackedOnce) {
    auto twin = Quest("Tutorial", {Step("TwinStep")});
    Configure({tutorial, twin});
    controller.Start();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), std::string("QuestStarted Tutorial")), 1);
    EXPECT_EQ(controller.CurrentStep(), read.get());
    // The first configured asset with an id owns it. Passing the twin's pointer is refused even
    // though the id it carries is known, so a lookup by id alone would not be enough.
    EXPECT_FALSE(controller.StartQuest(twin.get()));
    EXPECT_EQ(controller.GetState(twin.get(), twin->Steps[0].get()), QuestStepState::Inactive);
}

// The second asset behaves as not configured, so starting it automatically must not start
// the first, manual quest of that id.
TEST_F(QuestControllerTest, AnAutomaticDuplicateOfAManualQuestStartsNothing) {
    auto manual = Quest("Tutorial", {read, gather}, false);
    auto twin = Quest("Tutorial", {Step("TwinStep")});
    Configure({manual, twin});
    controller.Start();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(controller.IsQuestStarted(manual.get()));
    EXPECT_FALSE(controller.IsQuestStarted(twin.get()));
    EXPECT_FALSE(controller.AddStepProgress(twin.get(), read.get(), 1));
    // Either no record was written or one that is not marked as started; the test leaves open
    // which of the two the controller does.
    EXPECT_TRUE(saves.Tree.QuestProgress->empty() || !(*saves.Tree.QuestProgress)[0]->IsStarted);
    // The manual quest can still be started by hand, so only the twin is treated as unknown.
    EXPECT_TRUE(controller.StartQuest(manual.get()));
}

TEST_F(QuestControllerTest, AHandlerAddingToTheCompletedStepDoesNotSkipTheNextOne) {
    Configure({tutorial});
    // The handler calls back into the controller while StepCompleted is being raised. By then Read
    // has to refuse progress, or the nested call could complete it a second time and move on past
    // Gather.
    const auto stepCompletedSubscription = controller.StepCompleted.Add([&](const QuestConfig& q, const QuestStepConfig& s, int) {
        controller.AddStepProgress(&q, &s, 1);
    });
    controller.StartQuest(tutorial.get());
    controller.AddStepProgress(tutorial.get(), read.get(), 1);
    EXPECT_EQ(controller.CurrentStep(), gather.get());
    // Gather is current with nothing counted, so the extra unit from the handler was neither
    // applied to it nor kept.
    EXPECT_EQ(controller.GetCurrentStepProgress(), 0);
}

TEST_F(QuestControllerTest, AThrowingHandlerIsLoggedAndTheOtherHandlersAndTheQuestGoOn) {
    Engine::CaptureLogScope log;
    // Added before the journal's handlers, so each event reaches a thrower first.
    std::vector<Engine::Subscription> throwers;
    throwers.push_back(controller.QuestStarted.Add([](const QuestConfig&) { throw std::runtime_error("started"); }));
    throwers.push_back(controller.StepStarted.Add([](const QuestConfig&, const QuestStepConfig&, int) {
        throw std::runtime_error("step started");
    }));
    throwers.push_back(controller.StepProgressChanged.Add([](const QuestConfig&, const QuestStepConfig&, int, int) {
        throw std::runtime_error("progress");
    }));
    throwers.push_back(controller.StepCompleted.Add([](const QuestConfig&, const QuestStepConfig&, int) {
        throw std::runtime_error("step completed");
    }));
    throwers.push_back(controller.QuestCompleted.Add([](const QuestConfig&) { throw std::runtime_error("completed"); }));
    // The journal's handlers are added here, after the throwers. A complete journal therefore
    // proves that an exception in one handler does not keep the event from the next.
    Configure({Quest("Short", {read})});

    ASSERT_TRUE(controller.StartQuest("Short"));
    ASSERT_TRUE(controller.AddStepProgress(controller.CurrentQuest(), read.get(), 1));
    EXPECT_EQ(journal, (Journal{"QuestStarted Short", "StepStarted Short Read 0", "Progress Short Read 0/1",
                                "Progress Short Read 1/1", "StepCompleted Short Read 0", "QuestCompleted Short"}));
    // The log entry names the event, so a failing handler can be traced to where it was
    // subscribed.
    for (const char* event : {"QuestStarted", "StepStarted", "StepProgressChanged", "StepCompleted", "QuestCompleted"}) {
        EXPECT_TRUE(log.Sink().Contains(Engine::LogLevel::Exception, std::string("QuestController.") + event)) << event;
    }
    // Six exceptions come from five events: StepProgressChanged is raised twice, for 0/1 and for
    // 1/1, and the others once each.
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Exception), 6u);
    EXPECT_TRUE(saves.Find("Short")->IsCompleted);
}

TEST_F(QuestControllerTest, WithoutASaveServiceQuestsStillRun) {
    Configure({tutorial}, false);
    // Neither a save service nor a request service was set, so the controller has to keep its
    // progress in its own state and do without both.
    controller.Start();
    EXPECT_TRUE(controller.AddStepProgress(tutorial.get(), read.get(), 1));
    EXPECT_EQ(controller.CurrentStep(), gather.get());
}

// ---- Restore from the save ----

struct RestoreCase {
    const char* Name;
    QuestProgressSaveData Record;
    std::string StepId;  // expected current step, "" for none
    int Progress;
    // The fields up to here describe the controller after the restore; those below describe the
    // saved record, which may have been rewritten.
    bool Completed;
    std::string SavedStepId; // the record afterwards
    int SavedIndex;
};

TEST_F(QuestControllerTest, RestoresByIdsAndRewritesWhatMoved) {
    auto fresh = Step("Fresh");
    fresh->PreviousSaveIds = {"OldGather"};
    // The step id wins over the index: Plant saved at index 0 is found by its id and the index
    // becomes 2. The index is used only when the id is blank, cut to the last step, so 7 becomes
    // 2. An unknown id goes back to Read at index 0. A quest that was not started has no current
    // step, and its record keeps Gather at 1.
    const std::vector<RestoreCase> cases{
        {"by step id", Saved("Tutorial", "Gather", 1, 2), "Gather", 2, false, "Gather", 1},
        {"index follows the id", Saved("Tutorial", "Plant", 0, 1), "Plant", 1, false, "Plant", 2},
        {"blank id uses the clamped index", Saved("Tutorial", nullptr, 7, 0), "Plant", 0, false, "Plant", 2},
        {"unknown id restarts at the first step", Saved("Tutorial", "Vanished", 2, 0), "Read", 0, false, "Read", 0},
        {"completed stays completed", Saved("Tutorial", "", 3, 0, true, true), "", 0, true, "", 3},
        {"not started", Saved("Tutorial", "Gather", 1, 2, false), "", 0, false, "Gather", 1},
        {"progress clamped", Saved("Tutorial", "Gather", 1, -3), "Gather", 0, false, "Gather", 1},
    };
    for (const auto& c : cases) {
        // A new save and a new controller for each case keep the progress of one case out of the
        // next. The quest config can be shared, because progress is kept outside it.
        FakePlayerSaveService caseSaves;
        caseSaves.Tree.QuestProgress->push_back(c.Record);
        QuestController restored;
        restored.Quests.push_back(tutorial);
        restored.Construct(&caseSaves, &requests);
        Journal events;
        const auto restoredRecording = Record(restored, events);
        // Restores without calling Start, which would also start the automatic tutorial: the "not
        // started" case would then have a current step and the journal would not be empty.
        restored.EnsureInitialized();

        const QuestStepConfig* current = restored.CurrentStep();
        EXPECT_EQ(current ? current->Id : std::string(), c.StepId) << c.Name;
        EXPECT_EQ(restored.GetCurrentStepProgress(), c.Progress) << c.Name;
        EXPECT_EQ(restored.IsQuestCompleted(tutorial.get()), c.Completed) << c.Name;
        const auto* record = caseSaves.Find("Tutorial");
        ASSERT_NE(record, nullptr) << c.Name;
        EXPECT_EQ(record->CurrentStepId.value_or(""), c.SavedStepId) << c.Name;
        EXPECT_EQ(record->CurrentStepIndex, c.SavedIndex) << c.Name;
        EXPECT_TRUE(events.empty()) << c.Name << ": a restore raises nothing";
    }
}

TEST_F(QuestControllerTest, RestoresAQuestSavedUnderAPreviousIdAndStepsUnderPreviousStepIds) {
    auto renamed = Step("Gather2", 3);
    renamed->PreviousSaveIds = {"Gather"};
    auto quest = Quest("Tutorial2", {read, renamed});
    // Only "Tutorial" matches the saved record. The blank entry and the quest's own current id are
    // there to show that they do not disturb the search.
    quest->PreviousSaveIds = {"", "Tutorial2", "Tutorial"};
    saves.Tree.QuestProgress->push_back(Saved("Tutorial", "Gather", 1, 2));
    Configure({quest});
    controller.EnsureInitialized();

    EXPECT_EQ(controller.CurrentStep(), renamed.get());
    EXPECT_EQ(controller.GetCurrentStepProgress(), 2);
    // The old record is rewritten in place under the new quest id, name and step id. A second
    // record would leave the old one behind to be matched again.
    ASSERT_EQ(saves.Tree.QuestProgress->size(), 1u);
    const auto& record = *saves.Tree.QuestProgress->front();
    EXPECT_EQ(record.QuestId, "Tutorial2");
    EXPECT_EQ(record.QuestName, "Tutorial2");
    EXPECT_EQ(record.CurrentStepId, "Gather2");
    EXPECT_EQ(requests.Checkpoints, 0) << "restore itself requests nothing";
}

// A step restored at its requirement used to refuse every later call as unchanged.
TEST_F(QuestControllerTest, AStepRestoredAtItsRequirementCompletesWhenTheControllerStarts) {
    struct Case {
        const char* Name;
        QuestProgressSaveData Record;
        std::string CompletedStep;
    };
    // In the first case the saved 5 is cut to the 1 that Read requires, so the quest comes back at
    // 1/1. In the second, Gather comes back at 3/3. In both the step is already finished but was
    // not yet completed.
    const std::vector<Case> cases{
        {"unknown step id, progress clamped to the first step", Saved("Tutorial", "Vanished", 2, 5), "Read"},
        {"known step at its requirement", Saved("Tutorial", "Gather", 1, 3), "Gather"},
    };
    for (const auto& c : cases) {
        FakePlayerSaveService caseSaves;
        caseSaves.Tree.QuestProgress->push_back(c.Record);
        QuestController restored;
        restored.Quests.push_back(tutorial);
        restored.Construct(&caseSaves, &requests);
        Journal events;
        const auto restoredRecording = Record(restored, events);
        // Start is needed here: restoring alone raises no events, so the pending completion has to
        // wait until the controller starts.
        restored.Start();

        ASSERT_FALSE(events.empty()) << c.Name;
        // The first event is the completion and not QuestStarted, because the quest was already
        // running in the save. Read has index 0 and Gather index 1.
        EXPECT_EQ(events.front(), "StepCompleted Tutorial " + c.CompletedStep + " " +
                                      std::to_string(c.CompletedStep == "Read" ? 0 : 1))
            << c.Name;
        const QuestStepConfig* current = restored.CurrentStep();
        ASSERT_NE(current, nullptr) << c.Name;
        EXPECT_NE(current->Id, c.CompletedStep) << c.Name;
        EXPECT_EQ(caseSaves.Find("Tutorial")->CurrentStepId, current->Id) << c.Name;
        // The next step has to accept progress, which shows that the quest is no longer stuck: one
        // unit takes Gather to 1 of 3 or Plant to 1 of 2.
        EXPECT_TRUE(restored.AddStepProgress(tutorial.get(), current, 1)) << c.Name << ": progress counts again";
    }
}

// ---- As a scene behaviour ----

class QuestControllerSceneTest : public ::testing::Test {
protected:
    Engine::Host host;
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    // Owned by the scene and set while the scene is being built, so it is null until Load has run.
    QuestController* controller = nullptr;

    void Load(std::vector<std::shared_ptr<QuestConfig>> quests) {
        // The quests are captured by copy, so the registered function does not refer to a
        // parameter that ends with this call. Quests and services are set while the scene is
        // built, which puts them in place before Start.
        host.Scenes().Register("Quests", [&, quests](Engine::Scene& scene) {
            controller = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
            for (auto& q : quests) controller->Quests.push_back(q);
            controller->Construct(&saves, &requests);
        });
        host.Scenes().LoadScene("Quests");
    }
    // The first frame after Load runs the controller's Start, so a test can still subscribe or add
    // objects between Load and the first Frame.
    void Frame() { host.Step(1.0f / 60.0f); }
};

TEST_F(QuestControllerSceneTest, StartsItsAutomaticQuestsInOrder) {
    auto first = Quest("First", {Step("A")});
    auto manual = Quest("Manual", {Step("B")}, false);
    auto second = Quest("Second", {Step("C")});
    Load({first, manual, second});
    Journal journal;
    const auto recording = Record(*controller, journal);
    Frame();
    // The automatic quests start in the order of configuration, and the first one raises all its
    // events before the second begins. The manual quest between them is passed over.
    EXPECT_EQ(journal, (Journal{"QuestStarted First", "StepStarted First A 0", "Progress First A 0/1",
                                "QuestStarted Second", "StepStarted Second C 0", "Progress Second C 0/1"}));
    EXPECT_FALSE(controller->IsQuestStarted(manual.get()));
}

// Sees what the controller did in its Start before the frame's routines run.
class UpdateProbe : public Engine::Behaviour {
public:
    std::function<void()> OnUpdate;
    void Update() override {
        if (OnUpdate) OnUpdate();
    }
};

TEST_F(QuestControllerSceneTest, ARewrittenSaveAsksForOneCheckpointAfterStartNotDuringIt) {
    auto quest = Quest("NewName", {Step("A", 2)}, false);
    quest->PreviousSaveIds = {"OldName"};
    // Chosen so that only the rewritten id can cause a checkpoint: the quest is not automatic, and
    // progress 1 of 2 leaves the step unfinished, so Start neither starts nor completes anything.
    saves.Tree.QuestProgress->push_back(Saved("OldName", "A", 0, 1));
    Load({quest});
    std::vector<int> seenInUpdate;
    // Added after Load and before the first frame, so the probe's first Update belongs to the same
    // frame as the controller's Start.
    auto& probe = host.Scenes().ActiveScene()->CreateGameObject("Probe").AddComponent<UpdateProbe>();
    probe.OnUpdate = [&] { seenInUpdate.push_back(requests.Checkpoints); };

    // Several frames give the delayed request time to run, and show that it is made once and not
    // again in each frame.
    Frame();
    Frame();
    Frame();
    ASSERT_FALSE(seenInUpdate.empty());
    EXPECT_EQ(seenInUpdate.front(), 0) << "not requested synchronously in Start";
    EXPECT_EQ(requests.Checkpoints, 1);
    EXPECT_EQ(saves.Find("NewName")->CurrentStepProgress, 1);
}

} // namespace

namespace {

// A window that asks the controller for its step as soon as it is injected, as the quest
// panel and the tutorial directors do.
class EagerQuestPanel : public Engine::Behaviour {
public:
    void Construct(QuestController& controller) {
        const QuestStepConfig* step = controller.CurrentStep();
        // Keeps the answer as text at the time of injection. Asking again later could give a
        // different step and hide a wrong first answer.
        SeenStep = step ? step->Id : "none";
    }
    std::string SeenStep;
};

class QuestSceneInstaller : public Engine::DI::MonoInstaller {
public:
    // The scene builder has to set all three pointers before the bindings are installed, because
    // InstallBindings dereferences them without a check. The installer does not own the objects.
    FakePlayerSaveService* Saves = nullptr;
    FakeSaveRequestService* Requests = nullptr;
    QuestController* Controller = nullptr;

protected:
    void InstallBindings() override {
        auto& c = GetContainer();
        c.Bind<Infrastructure::Services::PlayerSaves::IPlayerSaveService>().FromInstance(*Saves);
        c.Bind<Infrastructure::Services::Save::ISaveRequestService>().FromInstance(*Requests);
        // Binds the controller that already sits in the scene instead of letting the container
        // create another, so the panel and the test look at the same object.
        c.Bind<QuestController>().FromInstance(*Controller);
    }
};

// The panel comes first in the scene, so it is injected before the controller: the
// container must inject the controller before handing it over, or the query initialises it
// without its save and Start then writes step 0 over the saved progress.
TEST(QuestControllerInjection, AQueryFromAnEarlierObjectSeesTheSavedProgress) {
    Engine::Host host;
    FakePlayerSaveService saves;
    FakeSaveRequestService requests;
    // Progress 2 of 3 on the second step can be told apart from a fresh start, which would give
    // Read at 0.
    saves.Tree.QuestProgress->push_back(Saved("Tutorial", "Gather", 1, 2));
    auto tutorial = Quest("Tutorial", {Step("Read"), Step("Gather", 3), Step("Plant", 2)});
    EagerQuestPanel* panel = nullptr;
    QuestController* controller = nullptr;
    host.Scenes().Register("Quests", [&](Engine::Scene& scene) {
        // The order of creation is the point of the test: with the controller created first, it
        // would be injected before the panel asked, and the test would prove nothing.
        panel = &scene.CreateGameObject("Panel").AddComponent<EagerQuestPanel>();
        controller = &scene.CreateGameObject("Quests").AddComponent<QuestController>();
        controller->Quests.push_back(tutorial);
        // Created last because it needs the pointer to the controller. Its position does not delay
        // the bindings, since the panel created before it still receives the controller.
        auto& installer = scene.CreateGameObject("Installer").AddComponent<QuestSceneInstaller>();
        installer.Saves = &saves;
        installer.Requests = &requests;
        installer.Controller = controller;
    });
    host.Scenes().LoadScene("Quests");
    // Runs Start as well. A controller that had been initialised without its save would overwrite
    // the record only at this point, so the checks below have to come after it.
    host.Step(1.0f / 60.0f);

    EXPECT_EQ(panel->SeenStep, "Gather");
    ASSERT_NE(controller->CurrentStep(), nullptr);
    EXPECT_EQ(controller->CurrentStep()->Id, "Gather");
    EXPECT_EQ(controller->GetCurrentStepProgress(), 2);
    // Checks the record itself in addition to the controller, since a lost save would otherwise be
    // noticed only at the next load.
    EXPECT_EQ(saves.Find("Tutorial")->CurrentStepId, "Gather") << "the saved progress survives Start";
    EXPECT_EQ(saves.Find("Tutorial")->CurrentStepProgress, 2);
}

} // namespace
