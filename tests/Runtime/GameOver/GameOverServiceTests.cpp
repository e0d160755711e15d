/*
 * Takes GameOverService through defeat, second chance, restart, loading a lost run and checkpoint
 * recovery. Saves, checkpoints, windows, waves and telemetry are fakes that count or record calls,
 * while the wallet, calendar, door and save requests are the real classes. A defeat comes either
 * from the door, which is linked to the service, or from a direct TriggerGameOver, and its effects
 * are read from the save tree, the fakes' counters and the recorded events and sounds. Make has to
 * run before the door is used, since it links the two.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/SaveRequestService.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameOver/GameOverService.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/Telemetry/ITelemetrySink.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/GameOver/IGameOverWindow.h"
#include "Support/GameplayWorld.h"

namespace {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
using Runtime::GameOver::GameOverService;
using Runtime::Telemetry::TelemetryParameter;

// Holds the save tree in memory. Data() returns a reference to it, so the service and the test see
// each other's changes at once.
struct FakeSaves : PlayerSaves::IPlayerSaveService {
    PlayerSaves::PlayerSaveData data;
    int saves = 0, resets = 0;
    bool failSave = false;
    PlayerSaves::PlayerSaveData& Data() override { return data; }
    const PlayerSaves::PlayerSaveData& Data() const override { return data; }
    std::string SavePath() const override { return "save.json"; }
    PlayerSaves::QuestProgressSaveData* TryGetQuestProgress(const std::string&) override { return nullptr; }
    PlayerSaves::QuestProgressSaveData& GetOrCreateQuestProgress(const std::string&, const std::string&) override {
        throw std::logic_error("not used");
    }
    void Save() override {
        // Counted before the throw, so a failed write still shows up as an attempt.
        ++saves;
        if (failSave) throw Engine::IoError("disk full");
    }
    void Reload() override {}
    void ResetSave() override {
        ++resets;
        // Assigns in place, so a reference taken earlier from Data() stays valid and sees the
        // fresh tree.
        data = PlayerSaves::PlayerSaveData();
    }
};

struct FakeCheckpoints : PlayerSaves::IDeathRecoveryCheckpointService {
    int clears = 0, recoveredDay = 0;
    int RollbackDays() const override { return 3; }
    bool HasCheckpoint(int) const override { return false; }
    bool TrySaveMorningCheckpoint(const PlayerSaves::PlayerSaveData&, int) override { return false; }
    PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew(int day) override {
        // The outcome returned is fixed; what the tests learn from this fake is the day the
        // service chose to roll back from.
        recoveredDay = day;
        return PlayerSaves::DeathRecoveryOutcome::RestoredCheckpoint;
    }
    void Clear() override { ++clears; }
};

struct FakeWindows : Runtime::UI::Windows::IWindowsController {
    std::vector<std::string> opened;
    Engine::Event<Runtime::UI::Windows::IWindow*> changed;
    void Open(Runtime::UI::Windows::IWindow*) override {}
    // Opens by type are recorded by name; the pointer overload above leaves no trace and so never
    // counts as a lose window.
    void Open(const Runtime::UI::Windows::WindowType& type) override { opened.push_back(type.Name); }
    void CloseCurrent() override {}
    void CloseAll() override {}
    Runtime::UI::Windows::IWindow* CurrentWindow() const override { return nullptr; }
    Engine::Event<Runtime::UI::Windows::IWindow*>& CurrentWindowChanged() override { return changed; }
    int LoseWindows() const {
        int n = 0;
        // The comparison adds 1 for each match and 0 otherwise.
        for (const auto& name : opened) n += name == Engine::TypeNameOf<Runtime::GameOver::IGameOverWindow>();
        return n;
    }
};

struct FakeWaves : Runtime::GameOver::ISecondChanceWaves {
    // By default a wave is in progress and agrees to be completed, so a test changes just the
    // answer it wants refused.
    bool inProgress = true, completes = true;
    int index = 4, completions = 0;
    bool CanCompleteForSecondChance() const override { return inProgress; }
    bool CompleteForSecondChance() override {
        // Counts requests, not successes: a declined completion is counted too.
        ++completions;
        return completes;
    }
    int CurrentWaveIndex() const override { return index; }
};

struct Events : Runtime::Telemetry::ITelemetrySink {
    std::vector<std::pair<std::string, std::vector<TelemetryParameter>>> tracked;
    void Track(const std::string& name, const std::vector<TelemetryParameter>& parameters) override {
        tracked.emplace_back(name, parameters);
    }
    void Context(const std::string&, const std::string&) override {}
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : tracked) n += e.first == name;
        return n;
    }
};

struct GameOverFakes {
    FakeSaves saves;
    FakeCheckpoints checkpoints;
    Infrastructure::Services::Save::SaveRequestService requests;
    FakeWindows windows;
    FakeWaves waves;
    Runtime::Shop::WalletService wallet;
    Events events;
};

// The fakes are a base listed before the world, so they are built first and destroyed last, and
// whatever the world still holds while it goes down can reach them.
class GameOverServiceTest : public ::testing::Test, protected GameOverFakes, protected TestSupport::GameplayWorld {
protected:
    void SetUp() override {
        RecordSounds({"game_lose", "door_break"});
        Runtime::Telemetry::GameTelemetry::Install(&events);
        calendar = &Object("Calendar").AddComponent<Runtime::Environment::GameCalendar>();
        // Day 7 is the defeat day the tests expect unless they set the calendar again.
        calendar->Restore(7, 12.0f);
        door = &Object("Door").AddComponent<Runtime::Doors::Door>();
        // The kind is ignored, so the counter goes up for each request raised.
        requested = requests.Requested().Add([this](Infrastructure::Services::Save::SaveRequestKind) { ++immediateRequests; });
    }
    // The sink was installed by pointer and lives in this fixture, so it has to be taken out
    // before the fixture ends.
    void TearDown() override { Runtime::Telemetry::GameTelemetry::Remove(&events); }

    // Uses whatever door the fixture points at when called, so a test that wants another door must
    // set it first. A false flag passes null for that optional service. The caller owns the result
    // and must keep it for as long as the door may report to it.
    std::unique_ptr<GameOverService> Make(bool withWaves = true, bool withWallet = true) {
        auto service = std::make_unique<GameOverService>(&saves, &checkpoints, &requests, calendar, &windows,
                                                         withWaves ? &waves : nullptr, withWallet ? &wallet : nullptr,
                                                         door);
        // The service takes the door in its constructor, so the link back can be made only once
        // the service exists.
        door->Construct(*service);
        return service;
    }

    Runtime::Environment::GameCalendar* calendar = nullptr;
    Runtime::Doors::Door* door = nullptr;
    int immediateRequests = 0;
    Engine::Subscription requested;
};

TEST_F(GameOverServiceTest, RequiredServicesAreNamedInOrder) {
    struct Case {
        int missing;
        const char* name;
    };
    // Case n passes null for argument n and for all after it. With missing = 2, the saves and
    // checkpoints are given while the requests, calendar and windows are null, and the error must
    // name "saveRequests". This pins the order of the checks as well as the names.
    for (const Case& c : {Case{0, "playerSaveService"}, Case{1, "deathRecovery"}, Case{2, "saveRequests"},
                          Case{3, "gameCalendar"}, Case{4, "windowsController"}}) {
        SCOPED_TRACE(c.name);
        try {
            GameOverService service(c.missing == 0 ? nullptr : &saves, c.missing <= 1 ? nullptr : &checkpoints,
                                    c.missing <= 2 ? nullptr : &requests, c.missing <= 3 ? nullptr : calendar,
                                    nullptr);
            FAIL() << "built without its services";
        } catch (const Engine::ArgumentNullError& error) {
            EXPECT_NE(std::string(error.what()).find(c.name), std::string::npos) << error.what();
        }
    }
}

TEST_F(GameOverServiceTest, ADefeatIsRecordedOnceWrittenAndRepeatsOnlyReopenTheWindow) {
    auto service = Make();
    // Makes the defeat's own write throw, so the checks below also show that the sound, the event
    // and the window do not depend on a successful save.
    saves.failSave = true;
    door->EnemyEntered();
    EXPECT_TRUE(service->IsGameOver());
    EXPECT_EQ(service->DefeatDayIndex(), 7);
    EXPECT_EQ(saves.saves, 1) << "a failing write is logged and play goes on";
    EXPECT_EQ(immediateRequests, 1);
    EXPECT_EQ(Played("game_lose"), 1);
    ASSERT_EQ(events.Count("game_over"), 1);
    EXPECT_EQ(events.tracked.back().second, (std::vector<TelemetryParameter>{{"day", 7}}));
    EXPECT_EQ(windows.LoseWindows(), 1);

    service->TriggerGameOver();
    EXPECT_EQ(Played("game_lose"), 1);
    EXPECT_EQ(events.Count("game_over"), 1);
    EXPECT_EQ(saves.saves, 1);
    EXPECT_EQ(windows.LoseWindows(), 2) << "only the window again";
}

TEST_F(GameOverServiceTest, TheDefeatDayIsNeverBelowOneAndALoadedLostRunReopensTheWindow) {
    // Day 0 must be recorded as defeat day 1.
    calendar->Restore(0, 1.0f);
    // Leaves no run state at all, so the service has to create one when the defeat is recorded;
    // the test dereferences it further down.
    saves.data.RunState.reset();
    auto service = Make();
    service->TriggerGameOver();
    EXPECT_EQ(service->DefeatDayIndex(), 1);

    FakeWindows reloadedWindows;
    // A second service over the same saves plays the part of a reload: the saved flag is what
    // tells it the run was lost. It gets its own windows, so opens by the first service are not
    // counted.
    GameOverService reloaded(&saves, &checkpoints, &requests, calendar, &reloadedWindows);
    reloaded.Initialize();
    EXPECT_EQ(reloadedWindows.LoseWindows(), 1);
    saves.data.RunState->IsGameOver = false;
    FakeWindows freshWindows;
    GameOverService fresh(&saves, &checkpoints, &requests, calendar, &freshWindows);
    fresh.Initialize();
    EXPECT_EQ(freshWindows.LoseWindows(), 0);
}

TEST_F(GameOverServiceTest, TheSecondChanceCompletesTheWaveRestoresTheDoorAndPays) {
    auto service = Make();
    // The damage breaks the door, and that alone ends the run: the test makes no call to the
    // service for it.
    door->ApplyDamage(20);
    ASSERT_TRUE(service->IsGameOver());
    ASSERT_TRUE(service->CanGiveSecondChance());
    // The defeat has already raised a request, so the one for the second chance is counted from
    // here.
    const int requestsBefore = immediateRequests;
    wallet.Restore(50);

    EXPECT_TRUE(service->TryGiveSecondChance());
    EXPECT_EQ(waves.completions, 1);
    // The grant pays 400 on top of the balance: 50 + 400 = 450.
    EXPECT_EQ(wallet.Balance(), 450);
    EXPECT_FALSE(service->IsGameOver());
    EXPECT_EQ(service->DefeatDayIndex(), 0);
    EXPECT_FALSE(service->IsSaveBlocked());
    EXPECT_EQ(immediateRequests, requestsBefore + 1);
    EXPECT_FALSE(door->IsBroken());
    EXPECT_FLOAT_EQ(door->CurrentHealth(), 10.0f);
    ASSERT_EQ(events.Count("second_chance_granted"), 1);
    // The fake's wave index is 4 and the event carries 5, so telemetry counts waves from one.
    EXPECT_EQ(events.tracked.back().second, (std::vector<TelemetryParameter>{{"wave", 5}, {"coins", 400}}));
    door->EnemyEntered();
    EXPECT_TRUE(service->IsGameOver()) << "the door can end the run again";
}

TEST_F(GameOverServiceTest, ARefusedSecondChanceChangesNothing) {
    struct Case {
        const char* name;
        bool gameOver, waves, wallet, inProgress, completes;
        int balance;
    };
    // One coin too many for the grant: max - 399 + 400 is max + 1, which an int cannot hold.
    const int nearlyFull = std::numeric_limits<int>::max() - 399;
    // Each row spoils exactly one condition and leaves the others good, so a refusal can be put
    // down to that condition.
    for (const Case& c : {Case{"run not over", false, true, true, true, true, 0},
                          Case{"no director", true, false, true, true, true, 0},
                          Case{"no wave in progress", true, true, true, false, true, 0},
                          Case{"no wallet", true, true, false, true, true, 0},
                          Case{"the wallet would overflow", true, true, true, true, true, nearlyFull},
                          Case{"the director declines", true, true, true, true, false, 0}}) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for the whole loop, so a defeat saved by the previous row has to be
        // cleared by hand.
        saves.data = PlayerSaves::PlayerSaveData();
        // Assigned in place: the counter returns to zero while the address handed to Make stays
        // the same.
        waves = FakeWaves{};
        waves.inProgress = c.inProgress;
        waves.completes = c.completes;
        wallet.SetBalance(c.balance);
        // The previous door was linked to a service that ended with its row, so each row links a
        // new one.
        door = &Object("Door").AddComponent<Runtime::Doors::Door>();
        auto service = Make(c.waves, c.wallet);
        if (c.gameOver) door->EnemyEntered();
        // Taken after the defeat, so the comparison covers the refused grant alone.
        const PlayerSaves::PlayerSaveData before = saves.data;
        EXPECT_FALSE(service->TryGiveSecondChance());
        EXPECT_EQ(saves.data, before);
        EXPECT_EQ(wallet.Balance(), c.balance);
        EXPECT_EQ(service->IsGameOver(), c.gameOver);
        EXPECT_FALSE(service->IsSaveBlocked());
        // The director is asked in the last row only. All other refusals, the wallet overflow
        // included, must be decided before the wave is touched, because a completed wave could not
        // be taken back.
        EXPECT_EQ(waves.completions, c.completes ? 0 : 1);
    }
}

TEST_F(GameOverServiceTest, ANestedGrantIsRefusedWhileTheFirstIsApplied) {
    struct Reentrant : FakeWaves {
        GameOverService* service = nullptr;
        // Starts as true so that the test fails if the override below is never reached.
        bool nested = true;
        bool CompleteForSecondChance() override {
            // Becomes false only if both calls refuse; the second is tried just when the first
            // says no.
            nested = service->CanGiveSecondChance() || service->TryGiveSecondChance();
            EXPECT_TRUE(service->IsSaveBlocked()) << "saves wait while it is applied";
            return FakeWaves::CompleteForSecondChance();
        }
    } reentrant;
    GameOverService service(&saves, &checkpoints, &requests, calendar, &windows, &reentrant, &wallet, nullptr);
    // The director must exist before the service that takes it, so its pointer back is filled in
    // afterwards.
    reentrant.service = &service;
    service.TriggerGameOver();
    EXPECT_TRUE(service.TryGiveSecondChance()) << "without a door it is given without one";
    EXPECT_FALSE(reentrant.nested);
    // Paid once: a nested grant that went through would have made it 800.
    EXPECT_EQ(wallet.Balance(), 400);
}

TEST_F(GameOverServiceTest, AnErrorWhileCompletingTheWaveChangesNothingAndUnblocksSaves) {
    struct Throwing : FakeWaves {
        bool CompleteForSecondChance() override { throw std::runtime_error("director broke"); }
    } throwing;
    {
        GameOverService service(&saves, &checkpoints, &requests, calendar, &windows, &throwing, &wallet, nullptr);
        service.TriggerGameOver();
        // The exception reaches the caller, yet the block on saves must be lifted on the way out.
        // The unchanged balance shows that payment comes after the wave.
        EXPECT_THROW(service.TryGiveSecondChance(), std::runtime_error);
        EXPECT_FALSE(service.IsSaveBlocked());
        EXPECT_TRUE(service.IsGameOver()) << "nothing was changed before the wave";
        EXPECT_EQ(wallet.Balance(), 0);
    }
}

TEST_F(GameOverServiceTest, RestartLeavesAFreshTreeNoCheckpointsAndSavesBlocked) {
    auto service = Make();
    door->EnemyEntered();
    // Adds something unrelated to the defeat, so equality with a default tree shows that the whole
    // tree was reset and not just the run state.
    saves.data.DiscoveredZombieIds->push_back("crawler");
    service->RestartRun();
    EXPECT_EQ(saves.data, PlayerSaves::PlayerSaveData());
    EXPECT_EQ(checkpoints.clears, 1);
    // Unlike a second chance, a restart keeps its block after it returns, so the old scene cannot
    // write over the reset save. The same reason text serves both operations.
    EXPECT_TRUE(service->IsSaveBlocked());
    EXPECT_EQ(service->SaveBlockReason(), "Applying second chance or restarting the run");
    EXPECT_FALSE(service->IsGameOver());
    EXPECT_EQ(events.Count("run_restarted"), 1);
    EXPECT_FALSE(service->CanGiveSecondChance());
}

// A lost run loaded from its save: its zombie still stands at the door. When the restart
// lifts the lose window's pause, that zombie may touch the old scene's door once more
// before the reload; the fresh run must not start lost.
TEST_F(GameOverServiceTest, AfterARestartTheOldRunsDoorCannotEndTheFreshRun) {
    // Set directly in the save instead of through a defeat, so no "game_over" event is due and the
    // count of zero at the end covers the whole test.
    saves.data.RunState->IsGameOver = true;
    saves.data.RunState->DefeatDayIndex = 7;
    auto service = Make();
    service->Initialize();
    service->RestartRun();
    // Baselines are taken after Initialize and RestartRun, because Initialize has already opened
    // the lose window for the lost run.
    const int savesBefore = saves.saves;
    const std::size_t windowsBefore = windows.opened.size();

    door->EnemyEntered();
    EXPECT_FALSE(service->IsGameOver());
    EXPECT_EQ(saves.data, PlayerSaves::PlayerSaveData()) << "the reset tree is left fresh";
    EXPECT_EQ(saves.saves, savesBefore) << "nothing is written over the reset save";
    EXPECT_EQ(windows.opened.size(), windowsBefore) << "the reload is on its way: no lose window";
    EXPECT_EQ(events.Count("game_over"), 0);
}

TEST_F(GameOverServiceTest, RecoveryRollsBackFromTheDefeatDay) {
    auto service = Make();
    EXPECT_EQ(service->RecoverOrStartNew(), PlayerSaves::DeathRecoveryOutcome::RestoredCheckpoint);
    EXPECT_EQ(checkpoints.recoveredDay, 7) << "the calendar's day without a defeat";
    // The two days are set apart, 9 in the calendar and 8 in the save, to show that a recorded
    // defeat day wins over the calendar.
    calendar->Restore(9, 1.0f);
    saves.data.RunState->DefeatDayIndex = 8;
    service->RecoverOrStartNew();
    EXPECT_EQ(checkpoints.recoveredDay, 8);
}

} // namespace
