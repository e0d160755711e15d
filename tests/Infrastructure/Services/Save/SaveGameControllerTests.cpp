/*
 * Drives SaveGameController through a real scene and frame loop, with fakes that record saves and
 * checkpoints in memory. Load builds the scene, wires the fixture's services into the controller
 * and runs the start frame; Frames then advances time, so the restore, delayed writes and held
 * requests take place. Switches such as withDeathRecovery, adjust and participants must be set
 * before Load, which reads them while building the scene. The tests judge the outcome by the
 * recorded trees, the restore counters and the captured log.
 */
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Host.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Engine/Platform/LocalFileSystem.h"
#include "Engine/Render/Light.h"
#include "Engine/Render/RenderSettings.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveGameController.h"
#include "Infrastructure/Services/Save/SaveIdentityResolver.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace {

using namespace Infrastructure::Services;
using PlayerSaves::PlantPotSaveData;
using PlayerSaves::PlayerSaveData;
using Save::SaveGameController;

// The save file as a real folder holds it; every write keeps a copy of the tree.
class FakeSaveService final : public PlayerSaves::IPlayerSaveService {
public:
    // Returns the live tree by reference, so what the controller changes here is what the next
    // Save copies, and a test can edit the same tree between frames.
    PlayerSaveData& Data() override { return data; }
    const PlayerSaveData& Data() const override { return data; }
    std::string SavePath() const override { return path; }
    PlayerSaves::QuestProgressSaveData* TryGetQuestProgress(const std::string&) override { return nullptr; }
    PlayerSaves::QuestProgressSaveData& GetOrCreateQuestProgress(const std::string&, const std::string&) override {
        throw Engine::InvalidOperationError("not used");
    }
    // Copies the whole tree by value, so later captures leave earlier entries as they were. The
    // number of entries is the number of writes.
    void Save() override { writes.push_back(data); }
    void Reload() override {}
    void ResetSave() override {}

    PlayerSaveData data;
    std::string path;
    std::vector<PlayerSaveData> writes;
};

// Remembers stored days for HasCheckpoint, but does not refuse a repeated day itself: a second
// call for the same day adds another snapshot, which makes an unwanted repeat visible to the
// tests.
class FakeDeathRecovery final : public PlayerSaves::IDeathRecoveryCheckpointService {
public:
    int RollbackDays() const override { return 3; }
    bool HasCheckpoint(int day) const override { return days.count(day) != 0; }
    bool TrySaveMorningCheckpoint(const PlayerSaveData& snapshot, int day) override {
        days.insert(day);
        checkpoints.push_back(snapshot);
        return true;
    }
    PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew(int) override { return {}; }
    void Clear() override {}

    std::set<int> days;
    std::vector<PlayerSaveData> checkpoints;
};

// Writes its pots section: `pots` records, throwing after `throwAfter` of them when set.
class PotsParticipant final : public Save::ISaveParticipant {
public:
    explicit PotsParticipant(std::string participantName) : name(std::move(participantName)) {}
    std::string Name() const override { return name; }
    bool IsReady() const override { return ready; }
    void CaptureState(PlayerSaveData& tree) override {
        if (!tree.PlantPots) tree.PlantPots.emplace();
        // The old records go before the new ones are built, so a throw in the loop leaves a short
        // list. With 5 pots and throwAfter 2, the tree passed in holds just pot-0 and pot-1.
        tree.PlantPots->clear();
        for (int i = 0; i < pots; ++i) {
            // The default of -1 never equals an index, so nothing is thrown unless a test asks for
            // it.
            if (i == throwAfter) throw Engine::InvalidOperationError("pot " + std::to_string(i) + " is broken");
            PlantPotSaveData pot;
            pot.ObjectId = "pot-" + std::to_string(i);
            tree.PlantPots->push_back(pot);
        }
    }
    void RestoreState(PlayerSaveData&) override {
        // Counted before the callback and the throw, so a failed restore still shows as one call.
        ++restores;
        if (onRestore) onRestore();
        if (failRestore) throw Engine::InvalidDataError("bad pot record");
    }

    std::string name;
    bool ready = true;
    int pots = 3;
    int throwAfter = -1;
    int restores = 0;
    bool failRestore = false;
    std::function<void()> onRestore;
};

// Writes the coins it is told, into the shop section.
class CoinsParticipant final : public Save::ISaveParticipant {
public:
    std::string Name() const override { return "Coins"; }
    bool IsReady() const override { return true; }
    void CaptureState(PlayerSaveData& tree) override {
        // emplace replaces the whole section, so nothing from an earlier capture stays in it.
        tree.Shop.emplace();
        tree.Shop->Coins = coins;
        tree.Calendar.emplace();
        // No test expects day 9 at 13:00. A checkpoint showing another day and hour therefore
        // proves that the controller's own values won over this participant's.
        tree.Calendar->DayIndex = 9;
        tree.Calendar->Hour = 13.0f;
    }
    void RestoreState(PlayerSaveData&) override { ++restores; }

    int coins = 0;
    int restores = 0;
};

// Vetoes saving while dragging is set. The controller holds a pointer to it, so a test can flip
// the flag between frames.
class DragBlocker final : public Save::ISaveBlocker {
public:
    bool IsSaveBlocked() const override { return dragging; }
    std::string SaveBlockReason() const override { return dragging ? "inventory drag" : ""; }
    bool dragging = false;
};

class SaveGameControllerTest : public ::testing::Test {
protected:
    // At 60 frames per second, Frames(90) is 1.5 seconds and Frames(120) is 2 seconds, both longer
    // than the 1 second interval some tests set.
    static constexpr float Dt = 1.0f / 60.0f;

    SaveGameControllerTest() {
        // Render settings are static, so values left by an earlier test would otherwise carry over
        // into this one.
        Engine::RenderSettings::Reset();
        // The process id keeps test runs that go on side by side out of each other's folder. The
        // folder is emptied first because one test counts the files in it.
        scratch = std::filesystem::temp_directory_path() / ("garden-save-controller-" + std::to_string(::getpid()));
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        saves.path = (scratch / "player_save.v2.json").string();
        // The list holds plain pointers to fixture members. A test that wants other participants
        // replaces the list before Load.
        participants = {&pots, &coins};
    }
    ~SaveGameControllerTest() override {
        // The pause test sets the scale to zero, and the scale is static: left there by a failed
        // test, it would stop time for the tests that follow.
        Engine::Time::SetTimeScale(1.0f);
        Engine::RenderSettings::Reset();
        // The overload with an error code keeps a failed cleanup from throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(scratch, ignored);
    }

    // Builds the scene and lets the coordinator start; restore follows one frame later.
    void Load(float hour = 5.0f, int day = 1) {
        // LoadScene runs this builder, and that is what fills the component pointers below. They
        // stay null until then, so tests may use controller, door or calendar only after Load.
        host.Scenes().Register("T", [this, hour, day](Engine::Scene& scene) {
            auto& sun = scene.CreateGameObject("Sun").AddComponent<Engine::Light>(Engine::LightType::Directional);
            auto& holder = scene.CreateGameObject("Calendar");
            timeOfDay = &holder.AddComponent<Runtime::Environment::TimeOfDayController>();
            timeOfDay->Config = std::make_shared<Runtime::Environment::TimeOfDayConfig>();
            timeOfDay->Sun = &sun;
            calendar = &holder.AddComponent<Runtime::Environment::GameCalendar>();
            calendar->TimeOfDay = timeOfDay;
            calendar->Construct(&requests, &clock);
            quests = &scene.CreateGameObject("Quests").AddComponent<Quests::QuestController>();
            inventory = &scene.CreateGameObject("Player").AddComponent<Runtime::Inventory::Inventory>();
            door = &scene.CreateGameObject("House Door").AddComponent<Runtime::Doors::Door>();
            controller = &scene.CreateGameObject("Saves").AddComponent<SaveGameController>();
            // Runs before Construct and before the first frame, so the interval and delay are in
            // place when the controller starts.
            if (adjust) adjust(*controller);
            // A dependency switched off by its flag is passed as null, which is how the missing
            // dependency case is set up.
            controller->Construct(withSaveService ? &saves : nullptr, &serializer, withDeathRecovery ? &recovery : nullptr,
                                  quests, &requests, &catalog, &identities, inventory, &plantPots, &simpleDoors, door,
                                  calendar, participants, blockers, &fileSystem, &utc);
            pendingHour = hour;
            pendingDay = day;
        });
        host.Scenes().LoadScene("T");
        // The calendar is set before the first step, so the controller starts with the wanted
        // time. At 5.0 a morning checkpoint is due after the restore; 7.5 means 07:30 and keeps
        // checkpoints out of tests about ordinary saves.
        calendar->Restore(pendingDay, pendingHour);
        host.Step(Dt); // start
    }
    void Frames(int count) { host.RunFrames(count, Dt); }
    std::size_t Writes() const { return saves.writes.size(); }

    // One error with that text; the game restores; no save or checkpoint is ever written.
    void ExpectSavingOffWith(const std::string& error) {
        // Capturing starts before Load so that errors logged during the start frame are seen as
        // well.
        Engine::CaptureLogScope log;
        Load();
        Frames(2);
        std::vector<std::string> errors;
        for (const auto& entry : log.Sink().Entries()) {
            if (entry.Level == Engine::LogLevel::Error) errors.push_back(entry.Message);
        }
        // Comparing the whole list also fails on a second error, which a plain search for the text
        // would let through.
        EXPECT_EQ(errors, std::vector<std::string>{error});
        EXPECT_EQ(pots.restores, 1);
        // Tries the ways to a save one after another: a request, losing focus, a morning event and
        // a direct call. None may produce a write or a checkpoint.
        requests.RequestImmediate();
        Frames(2);
        controller->OnApplicationFocus(false);
        calendar->MorningReached.Raise(2);
        EXPECT_FALSE(controller->TrySaveNow());
        EXPECT_EQ(Writes(), 0u);
        EXPECT_TRUE(recovery.checkpoints.empty());
    }

    // A participant raises the request while it restores.
    void RequestWhileRestoring(Save::SaveRequestKind kind) {
        // With a 1 second interval and no delay, a state left dirty by the restore would be
        // written well within the 120 frames the callers run.
        adjust = [](SaveGameController& saver) {
            saver.AutoSaveInterval = 1.0f;
            saver.SaveDelay = 0.0f;
        };
        // pots comes first in the list, so the request arrives while the restore is still under
        // way and coins has yet to be restored.
        pots.onRestore = [this, kind] {
            if (kind == Save::SaveRequestKind::Regular) requests.RequestSave();
            else requests.RequestCheckpoint();
        };
        // Load ends before the restore, so the callback fires in the single frame that follows.
        Load(7.5f);
        Frames(1);
    }

    Engine::Host host;
    std::filesystem::path scratch;
    FakeSaveService saves;
    PlayerSaves::PlayerSaveJsonSerializer serializer;
    FakeDeathRecovery recovery;
    Save::SaveRequestService requests;
    Save::SaveContentCatalog catalog;
    Save::SaveIdentityResolver identities;
    Runtime::Plants::Growing::PlantPotsService plantPots;
    Runtime::Doors::SimpleDoorsService simpleDoors;
    Runtime::Environment::GameClock clock{240.0f, false, 1.0f};
    Engine::LocalFileSystem fileSystem;
    // Fixes the time stamp in the name of a preserved save: 21 hours, 4 minutes and 5 seconds
    // become "210405".
    Engine::FixedUtcClock utc{std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours{21} +
                              std::chrono::minutes{4} + std::chrono::seconds{5}};
    PotsParticipant pots{"PlantPots"};
    CoinsParticipant coins;
    DragBlocker drag;
    std::vector<Save::ISaveParticipant*> participants;
    std::vector<Save::ISaveBlocker*> blockers{&drag};
    std::function<void(SaveGameController&)> adjust;
    bool withSaveService = true;
    bool withDeathRecovery = true;
    float pendingHour = 5.0f;
    int pendingDay = 1;

    // The scene owns these components; the fixture only points at them.
    Runtime::Environment::TimeOfDayController* timeOfDay = nullptr;
    Runtime::Environment::GameCalendar* calendar = nullptr;
    Quests::QuestController* quests = nullptr;
    Runtime::Inventory::Inventory* inventory = nullptr;
    Runtime::Doors::Door* door = nullptr;
    SaveGameController* controller = nullptr;
};

TEST_F(SaveGameControllerTest, RestoresOneFrameAfterStartAndNothingIsSavedBefore) {
    Load(7.5f);
    EXPECT_EQ(pots.restores, 0);
    // The scene does not hold the saved state yet, so a save at this point would replace the
    // player's file with an unrestored game. The call must refuse.
    EXPECT_FALSE(controller->TrySaveNow());
    Frames(1);
    EXPECT_EQ(pots.restores, 1);
    EXPECT_EQ(coins.restores, 1);
    EXPECT_TRUE(controller->HasRestored());
    // Restoring alone is no reason to write; the first write comes from the explicit call below.
    EXPECT_EQ(Writes(), 0u);
    EXPECT_TRUE(controller->TrySaveNow());
    ASSERT_EQ(Writes(), 1u);
    EXPECT_EQ(saves.writes.back().PlantPots->size(), 3u);
}

TEST_F(SaveGameControllerTest, AMissingDependencyTurnsSavingOffWithItsText) {
    withDeathRecovery = false;
    ExpectSavingOffWith("SaveGameController is missing required save dependency 'deathRecovery'. Saving is disabled to "
                        "avoid writing incomplete save data.");
}

TEST_F(SaveGameControllerTest, AParticipantThatIsNotReadyTurnsSavingOffWithItsText) {
    // The helper also expects one restore from pots, so a participant that is not ready still gets
    // its saved state back; only writing is turned off.
    pots.ready = false;
    ExpectSavingOffWith("SaveGameController save participant 'PlantPots' is not ready. Saving is disabled to avoid "
                        "writing incomplete save data.");
}

TEST_F(SaveGameControllerTest, AParticipantThatThrowsKeepsItsLastGoodSectionsAndIsLoggedOnce) {
    Load(7.5f);
    Frames(1);
    // This save provides the last good section, pot-0 to pot-2, which the failing captures below
    // must fall back to.
    ASSERT_TRUE(controller->TrySaveNow());
    pots.pots = 5;
    pots.throwAfter = 2; // two records written, then the throw
    coins.coins = 40;
    Engine::CaptureLogScope log;
    for (int save = 0; save < 2; ++save) {
        // A frame takes one write, so each further save needs a new frame.
        Frames(1);
        ASSERT_TRUE(controller->TrySaveNow());
    }
    const PlayerSaveData& written = saves.writes.back();
    // Three records mean the good section was kept. Two would be the broken capture, and five a
    // capture that never failed.
    ASSERT_EQ(written.PlantPots->size(), 3u) << "the failed capture's half list never reaches the tree";
    EXPECT_EQ(*written.PlantPots->back()->ObjectId, "pot-2");
    EXPECT_EQ(written.Shop->Coins, 40) << "the others are saved";
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "'PlantPots' failed to capture"));
}

TEST_F(SaveGameControllerTest, FailedRestoresKeepOneCopyOfTheFileNamedWithTheTime) {
    // The text only has to be recognisable: the preserved copy is compared with it character by
    // character.
    fileSystem.WriteAllText(saves.path, "{\"Version\":9}");
    PotsParticipant second{"SimpleDoors"};
    pots.failRestore = true;
    second.failRestore = true;
    // Two failing participants come before a working one. This shows both that the loop goes on
    // after a failure and that the second failure brings no second copy or warning.
    participants = {&pots, &second, &coins};
    Engine::CaptureLogScope log;
    Load(7.5f);
    Frames(1);
    const std::string copy = (scratch / "player_save.v2.restore-failed-20261227-210405.json").string();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "SaveGameController: save participant 'PlantPots' failed to restore; continuing with the others."));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error,
                             "SaveGameController: save participant 'SimpleDoors' failed to restore; continuing with the others."));
    EXPECT_EQ(coins.restores, 1) << "the next participant goes on";
    ASSERT_TRUE(fileSystem.FileExists(copy));
    EXPECT_EQ(fileSystem.ReadAllText(copy), "{\"Version\":9}");
    EXPECT_EQ(log.Sink().Count(Engine::LogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "SaveGameController: original save preserved at '" + copy + "'."));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(scratch)) ++files;
    // The original and one copy make 2. A separately named copy for each failure would make 3.
    EXPECT_EQ(files, 2);
}

TEST_F(SaveGameControllerTest, ANewGameAtFiveTakesItsMorningCheckpointOnce) {
    coins.coins = 12;
    Load(5.0f, 1);
    Frames(1);
    ASSERT_EQ(recovery.checkpoints.size(), 1u);
    const PlayerSaveData& checkpoint = recovery.checkpoints.front();
    // The participant wrote day 9 at 13:00 into the same snapshot, yet the checkpoint carries the
    // day and hour of the morning it stands for.
    EXPECT_EQ(checkpoint.Calendar->DayIndex, 1);
    EXPECT_FLOAT_EQ(checkpoint.Calendar->Hour, 5.0f) << "whatever the calendar participant wrote";
    EXPECT_EQ(checkpoint.Shop->Coins, 12) << "the scene of that moment";
    // The live tree keeps its 0 coins while the checkpoint has 12, so taking a checkpoint does not
    // disturb what the next ordinary save starts from.
    EXPECT_EQ(saves.data.Shop->Coins, 0) << "captured into a copy, not the live tree";
    // The start already took the checkpoint of day 1, so the event for the same day must add
    // nothing.
    calendar->MorningReached.Raise(1);
    EXPECT_EQ(recovery.checkpoints.size(), 1u);
}

TEST_F(SaveGameControllerTest, LaterMorningsCheckpointUnlessTheRunIsOver) {
    Load(7.5f, 2);
    Frames(1);
    EXPECT_TRUE(recovery.checkpoints.empty()) << "no checkpoint at 07:30";
    // The scene's calendar was set to day 2, but the checkpoint takes its day from the event, so 3
    // is expected.
    calendar->MorningReached.Raise(3);
    ASSERT_EQ(recovery.checkpoints.size(), 1u);
    EXPECT_EQ(recovery.checkpoints.back().Calendar->DayIndex, 3);
    // The flag is set in the live tree after the restore and must be read again at each morning:
    // day 4 gets no checkpoint.
    saves.data.RunState->IsGameOver = true;
    calendar->MorningReached.Raise(4);
    EXPECT_EQ(recovery.checkpoints.size(), 1u);
}

TEST_F(SaveGameControllerTest, LosingFocusFlushesAtOnceUnlessADragVetoesIt) {
    Load(7.5f);
    Frames(2);
    controller->OnApplicationFocus(false);
    EXPECT_EQ(Writes(), 1u) << "written in the same call";
    // Gaining focus is no reason to save, so the count stays at 1.
    controller->OnApplicationFocus(true);
    EXPECT_EQ(Writes(), 1u);

    drag.dragging = true;
    // Moves past the frame that already wrote, so that the drag alone can be what holds back the
    // next flush.
    Frames(1);
    controller->OnApplicationFocus(false);
    // Together with the focus loss this makes two held requests. They must end in one write after
    // the drag, taking the count from 1 to 2.
    controller->OnApplicationPause(true);
    Frames(3);
    EXPECT_EQ(Writes(), 1u) << "the drag holds the save";
    drag.dragging = false;
    Frames(1);
    EXPECT_EQ(Writes(), 2u) << "written at the first tick after the drag";
}

TEST_F(SaveGameControllerTest, QuittingWritesTheFile) {
    Load(7.5f);
    Frames(2);
    // The value changes after the last frame and without a request, so the written 77 shows that
    // quitting captures the scene afresh.
    coins.coins = 77;
    controller->OnApplicationQuit();
    ASSERT_EQ(Writes(), 1u);
    EXPECT_EQ(saves.writes.back().Shop->Coins, 77);
}

TEST_F(SaveGameControllerTest, RequestsOfAFrameMergeIntoOneWrite) {
    Load(7.5f);
    Frames(2);
    // Forty requests of two kinds arrive before the next frame, which must answer them with a
    // single write.
    for (int i = 0; i < 20; ++i) {
        requests.RequestImmediate();
        requests.RequestCheckpoint();
    }
    Frames(1);
    EXPECT_EQ(Writes(), 1u);
    // A flush after that frame's write waits for the next frame.
    controller->OnApplicationFocus(false);
    EXPECT_EQ(Writes(), 1u);
    Frames(1);
    EXPECT_EQ(Writes(), 2u);
    // Nothing may be left over from the merged requests, so further frames keep the count at 2.
    Frames(3);
    EXPECT_EQ(Writes(), 2u);
}

TEST_F(SaveGameControllerTest, ARegularRequestDuringTheRestoreLeavesTheStateClean) {
    RequestWhileRestoring(Save::SaveRequestKind::Regular);
    // Two seconds pass with a 1 second interval. A regular request kept from the restore would
    // have been written by now; it has to be dropped, since the state was just loaded.
    Frames(120);
    EXPECT_EQ(Writes(), 0u);
}

TEST_F(SaveGameControllerTest, ACheckpointRequestDuringTheRestoreIsWrittenAtTheFirstTick) {
    RequestWhileRestoring(Save::SaveRequestKind::Checkpoint);
    // The frame that restores also writes: unlike a regular request, a checkpoint request survives
    // the restore.
    EXPECT_EQ(Writes(), 1u);
    Frames(120);
    EXPECT_EQ(Writes(), 1u);
}

TEST_F(SaveGameControllerTest, ARegularRequestWhilePausedWaitsForTimeToRun) {
    adjust = [](SaveGameController& saver) { saver.AutoSaveInterval = 1.0f; };
    Load(7.5f);
    // 1.5 seconds go by first, so the 1 second interval is already over and only the stopped time
    // can hold the request below.
    Frames(90);
    // With a scale of zero the frames still run but game time stands still, so the wait of a
    // regular request never ends.
    Engine::Time::SetTimeScale(0.0f);
    requests.RequestSave();
    Frames(120);
    EXPECT_EQ(Writes(), 0u);
    // A checkpoint request does not wait for game time, so one frame is enough even while paused.
    requests.RequestCheckpoint();
    Frames(1);
    EXPECT_EQ(Writes(), 1u);
    Engine::Time::SetTimeScale(1.0f);
    requests.RequestSave();
    Frames(120);
    EXPECT_EQ(Writes(), 2u);
}

TEST_F(SaveGameControllerTest, DisabledAndEnabledTheDoorMarksTheStateDirtyOnce) {
    adjust = [](SaveGameController& saver) {
        saver.AutoSaveInterval = 1.0f;
        saver.SaveDelay = 0.0f;
    };
    Load(7.5f);
    Frames(90);
    // Disabling must detach the controller from the door's event, or the raise below would mark
    // the state dirty.
    controller->SetEnabled(false);
    door->StateChanged().Raise();
    Frames(120);
    EXPECT_EQ(Writes(), 0u) << "a disabled coordinator hears nothing";
    controller->SetEnabled(true);
    door->StateChanged().Raise();
    Frames(120);
    EXPECT_EQ(Writes(), 1u);
    // Switching off and on again must leave the handlers attached: the slot change that follows
    // leads to exactly one more write.
    controller->SetEnabled(false);
    controller->SetEnabled(true);
    inventory->OnSelectedSlotChanged.Raise(0, Runtime::Inventory::InventorySlot{});
    Frames(120);
    EXPECT_EQ(Writes(), 2u);
}

} // namespace
