/*
 * Tests the service that stores a checkpoint each morning and, after a death, puts the run back
 * three days or starts a new game. Writing goes through validation, the file and then pruning;
 * recovery picks the target day, loads it, removes later mornings and replaces the active save.
 * The save service and the checkpoints share one storage and one file system, so a hook that
 * throws can break either at a chosen operation. Outcomes are read from the return value, the
 * recorded diagnostics in their order, and the files left on disk.
 */
#include <memory>

#include <gtest/gtest.h>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/FixedUtcClock.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/EmptyPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "tests/Infrastructure/Services/PlayerSaves/SaveTestSupport.h"

namespace {

using namespace Infrastructure::Services::PlayerSaves;
using namespace SaveTesting;
using Names = std::vector<std::string>;
using Codes = std::vector<std::string>;

class DeathRecoveryCheckpointServiceTest : public ::testing::Test {
protected:
    // The state of a given morning: calendar on that day at 05:00, coins to tell days apart.
    static PlayerSaveData Morning(int day) {
        PlayerSaveData data;
        data.Calendar->DayIndex = day;
        data.Calendar->Hour = 5.0f;
        data.Shop->Coins = day * 100;
        return data;
    }

    // Writes the mornings in day order, so pruning runs along the way, and then forgets the
    // diagnostics so that a test sees only its own. A failing ASSERT leaves this helper but not
    // the test that called it.
    void WriteMornings(int first, int last) {
        for (int day = first; day <= last; ++day) ASSERT_TRUE(checkpoints.TrySaveMorningCheckpoint(Morning(day), day));
        diagnostics.Entries.clear();
    }

    // Tests compare the whole list, so an extra file fails them just as a missing one does. The
    // zero padding makes name order the same as day order.
    Names CheckpointFiles() const { return FileNames(folder.File("death_recovery")); }
    std::string DayFile(int day) const { return checkpoints.CheckpointPath(day); }

    // Each service is built from members above it, so the order of declaration matters. The
    // storage and the checkpoints take the same file system, which is why a hook set in the middle
    // of a test reaches both.
    TempDirectory folder;
    FaultyFileSystem fileSystem;
    Engine::FixedUtcClock clock{SampleTime()};
    RecordingDiagnostics diagnostics;
    PlayerSaveSchema schema;
    PlayerSaveJsonSerializer serializer;
    PlayerSaveMigrator migrator{schema, serializer};
    PlayerSaveValidator validator{schema};
    EmptyPlayerSaveLegacyStorage legacy;
    LocalJsonPlayerSaveStorage storage{folder.File("player_save.v2.json"), fileSystem, clock};
    PlayerSaveService saves{storage, legacy, diagnostics, migrator, serializer, validator, schema};
    DeathRecoveryCheckpointService checkpoints{folder.File("death_recovery"), storage, saves, diagnostics,
                                               migrator, serializer, validator, fileSystem};
};

TEST_F(DeathRecoveryCheckpointServiceTest, FirstMorningCreatesTheFolderAndFifthDeletesTheFirst) {
    EXPECT_TRUE(checkpoints.TrySaveMorningCheckpoint(Morning(1), 1));
    EXPECT_EQ(CheckpointFiles(), Names({"morning_day_000001.json"}));
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_SAVED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Morning recovery checkpoint for day 1 was saved.");
    EXPECT_EQ(diagnostics.Entries[0].Path, DayFile(1));
    EXPECT_EQ(ReadFile(DayFile(1)), serializer.Serialize(Morning(1)));

    // Writing day 5 keeps the three days before it: 5 - 3 = 2 is the oldest that stays, and day 1
    // goes.
    for (int day = 2; day <= 5; ++day) EXPECT_TRUE(checkpoints.TrySaveMorningCheckpoint(Morning(day), day));
    EXPECT_EQ(CheckpointFiles(), Names({"morning_day_000002.json", "morning_day_000003.json",
                                        "morning_day_000004.json", "morning_day_000005.json"}));
    // Six digits are a minimum width, so a longer day number is not cut.
    EXPECT_EQ(checkpoints.CheckpointPath(1234567), folder.File("death_recovery/morning_day_1234567.json"));
}

TEST_F(DeathRecoveryCheckpointServiceTest, AMorningIsWrittenOnce) {
    WriteMornings(3, 3);
    PlayerSaveData changed = Morning(3);
    // The changed coins would show up in the file if it were written again. A second attempt
    // returns false without a diagnostic, as it is no failure.
    changed.Shop->Coins = 1;
    EXPECT_FALSE(checkpoints.TrySaveMorningCheckpoint(changed, 3));
    EXPECT_TRUE(diagnostics.Entries.empty());
    EXPECT_EQ(ReadFile(DayFile(3)), serializer.Serialize(Morning(3)));
}

TEST_F(DeathRecoveryCheckpointServiceTest, ALostRunOrAnInvalidSnapshotIsNotWritten) {
    PlayerSaveData lost = Morning(4);
    lost.RunState->IsGameOver = true;
    lost.RunState->DefeatDayIndex = 4;
    // The caller gets false and no exception. The reason is found only in the diagnostics, as a
    // warning with a code of its own.
    EXPECT_FALSE(checkpoints.TrySaveMorningCheckpoint(lost, 4));
    ASSERT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_GAME_OVER_SKIPPED"}));
    EXPECT_EQ(diagnostics.Entries[0].Severity, PlayerSaveDiagnosticSeverity::Warning);
    EXPECT_EQ(diagnostics.Entries[0].Message,
              "Morning recovery checkpoint for day 4 was skipped because the run is already over.");

    // This also clears the entry of the skipped morning, so the next list holds the failed write
    // alone.
    WriteMornings(1, 1);
    // A successful day 5 would prune day 1, so the survival of that file shows that pruning waits
    // for the write.
    PlayerSaveData invalid = Morning(5);
    invalid.Shop->Coins = -5;
    EXPECT_FALSE(checkpoints.TrySaveMorningCheckpoint(invalid, 5));
    ASSERT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_WRITE_FAILED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Morning recovery checkpoint for day 5 could not be saved.");
    EXPECT_EQ(diagnostics.Entries[0].ErrorMessage, "Player save field 'Shop.Coins' must be at least 0, but was -5.");
    // A failed write deletes nothing more.
    EXPECT_EQ(CheckpointFiles(), Names({"morning_day_000001.json"}));
}

TEST_F(DeathRecoveryCheckpointServiceTest, WrittenCheckpointWhosePruningFailsIsStillReportedAsWritten) {
    WriteMornings(1, 4);
    // A throw from the hook stands in for a file operation that fails; here only the deletion of
    // day 1 is hit.
    fileSystem.Hook = [](std::string_view operation, const std::string& path) {
        if (operation == "DeleteFile" && path.find("morning_day_000001.json") != std::string::npos) {
            throw Engine::IoError("file is locked");
        }
    };
    EXPECT_TRUE(checkpoints.TrySaveMorningCheckpoint(Morning(5), 5));
    // The prune failure comes first, because pruning runs before the success is reported. Its
    // error is caught, so it cannot turn a written checkpoint into a failure.
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_PRUNE_FAILED", "DEATH_CHECKPOINT_SAVED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Morning recovery checkpoint for day 1 could not be deleted.");
    EXPECT_EQ(diagnostics.Entries[0].ErrorMessage, "file is locked");
    EXPECT_TRUE(checkpoints.HasCheckpoint(5));
}

TEST_F(DeathRecoveryCheckpointServiceTest, PruningIgnoresNamesThatAreNoMorning) {
    WriteMornings(1, 1);
    // Each name breaks the pattern in its own way: a sign, no digits, day 0, a letter, a number
    // too large for a 32-bit int, another prefix. Read loosely, 0 or -1 would look older than the
    // limit and be deleted.
    const Names strays = {"morning_day_-00001.json", "morning_day_.json", "morning_day_000000.json",
                          "morning_day_00000x.json", "morning_day_99999999999.json", "notes.json"};
    for (const auto& name : strays) WriteFile(folder.File("death_recovery/" + name), "{}");
    // The previous copy and the temporary file belong to day 1 and must go with it; neither is in
    // the expected list.
    WriteFile(folder.File("death_recovery/morning_day_000001.previous.json"), "{}");
    WriteFile(folder.File("death_recovery/morning_day_000001.json.tmp"), "{}");
    // The oldest day kept is now 5 - 3 = 2, so day 1 is pruned although days 2 to 4 were never
    // written.
    WriteMornings(5, 5);

    Names expected = strays;
    expected.push_back("morning_day_000005.json");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(CheckpointFiles(), expected);
}

TEST_F(DeathRecoveryCheckpointServiceTest, HasCheckpointCountsOnlyTheDaysOwnFile) {
    // Asking about a day below 1 gives false, while writing or recovering with one throws. The
    // folder does not exist yet at this point either.
    EXPECT_FALSE(checkpoints.HasCheckpoint(0));
    EXPECT_FALSE(checkpoints.HasCheckpoint(-2));
    fileSystem.CreateDirectory(folder.File("death_recovery"));
    // A previous copy alone does not count as a checkpoint, so the morning can still be written
    // below.
    WriteFile(folder.File("death_recovery/morning_day_000002.previous.json"), "{}");
    EXPECT_FALSE(checkpoints.HasCheckpoint(2));
    WriteMornings(2, 2);
    EXPECT_TRUE(checkpoints.HasCheckpoint(2));
}

TEST_F(DeathRecoveryCheckpointServiceTest, RefusesDaysBeforeTheFirst) {
    EXPECT_THROW(checkpoints.TrySaveMorningCheckpoint(Morning(1), 0), Engine::ArgumentOutOfRangeError);
    EXPECT_THROW(checkpoints.RecoverOrStartNew(0), Engine::ArgumentOutOfRangeError);
    Engine::LocalFileSystem local;
    // A blank folder path is refused on construction, before any day is handled.
    EXPECT_THROW(DeathRecoveryCheckpointService(" ", storage, saves, diagnostics, migrator, serializer, validator, local),
                 Engine::ArgumentError);
}

TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryBeforeDayFourStartsANewGame) {
    WriteMornings(1, 3);
    // Gives the reset something to wipe, both on disk and in memory. A successful Save adds no
    // diagnostic, so the list below holds one entry.
    saves.Data().Shop->Coins = 50;
    saves.Save();
    // 3 - 3 = 0 is no valid day, so the run starts over even though three checkpoints exist. Day 4
    // is the first death that can go back, to day 1.
    EXPECT_EQ(checkpoints.RecoverOrStartNew(3), DeathRecoveryOutcome::StartedNewGame);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_RECOVERY_NEW_GAME"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "The run ended before a three-day recovery point existed.");
    EXPECT_EQ(diagnostics.Entries[0].Path, folder.File("death_recovery"));
    EXPECT_EQ(FileNames(folder.Path()), Names{});
    EXPECT_TRUE(saves.Data() == PlayerSaveData{});
}

TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryRestoresTheMorningThreeDaysBack) {
    // Writing day 9 keeps days 6 to 9, and 9 - 3 = 6 is just the day that recovery needs.
    WriteMornings(6, 9);
    saves.Data() = Morning(9);
    // The active save holds the lost run, so recovery has to replace the game-over state as well
    // as the day and the coins.
    saves.Data().RunState->IsGameOver = true;
    saves.Data().RunState->DefeatDayIndex = 9;
    saves.Save();

    EXPECT_EQ(checkpoints.RecoverOrStartNew(9), DeathRecoveryOutcome::RestoredCheckpoint);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_RESTORED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "The run was restored from day 6 after death on day 9.");
    EXPECT_EQ(diagnostics.Entries[0].Path, DayFile(6));
    EXPECT_EQ(CheckpointFiles(), Names({"morning_day_000006.json"}));

    const PlayerSaveData& restored = saves.Data();
    // Coins are the day times 100, so 600 proves that day 6 was loaded and not a later morning.
    EXPECT_EQ(restored.Shop->Coins, 600);
    EXPECT_EQ(restored.Calendar->DayIndex, 6);
    EXPECT_EQ(restored.Calendar->Hour, 5.0f);
    EXPECT_FALSE(restored.RunState->IsGameOver);
    EXPECT_EQ(restored.RunState->DefeatDayIndex, 0);
    EXPECT_EQ(ReadFile(storage.Location()), serializer.Serialize(restored));
    // The previous copy is replaced too. If it still held day 9, a later fallback to it would
    // bring the lost run back.
    EXPECT_EQ(ReadFile(storage.PreviousLocation()), serializer.Serialize(restored));
}

TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryFallsBackToTheCheckpointsPreviousCopy) {
    WriteMornings(6, 9);
    // The good text moves to the previous path before the main file is damaged, so only the
    // fallback can supply day 6.
    WriteFile(LocalJsonPlayerSaveStorage::PreviousPathOf(DayFile(6)), ReadFile(DayFile(6)));
    WriteFile(DayFile(6), "{ corrupt");
    EXPECT_EQ(checkpoints.RecoverOrStartNew(9), DeathRecoveryOutcome::RestoredCheckpoint);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_LOAD_FAILED", "DEATH_CHECKPOINT_RESTORED"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "A death recovery checkpoint is invalid.");
    EXPECT_EQ(diagnostics.Entries[0].Path, DayFile(6));
    // The two entries name different files: the failure names the damaged checkpoint, the success
    // the copy that was really used.
    EXPECT_EQ(diagnostics.Entries[1].Path, LocalJsonPlayerSaveStorage::PreviousPathOf(DayFile(6)));
    EXPECT_EQ(saves.Data().Shop->Coins, 600);
}

TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryWithoutAValidCheckpointStartsANewGame) {
    // Day 6 is the target and is missing. Day 7 exists but is not taken in its place, because the
    // rollback is exactly three days or none.
    WriteMornings(7, 9);
    EXPECT_EQ(checkpoints.RecoverOrStartNew(9), DeathRecoveryOutcome::StartedNewGame);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_RECOVERY_NEW_GAME"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "No valid recovery checkpoint exists for day 6.");
    EXPECT_FALSE(Exists(folder.File("death_recovery")));
}

TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryThatCannotReplaceTheSaveStartsANewGame) {
    WriteMornings(6, 9);
    // Set after the mornings are written, so it hits only the text written to replace the active
    // save.
    fileSystem.Hook = [](std::string_view operation, const std::string& path) {
        if (operation == "WriteAllText" && path.find("replacement") != std::string::npos) {
            throw Engine::IoError("disk full");
        }
    };
    EXPECT_EQ(checkpoints.RecoverOrStartNew(9), DeathRecoveryOutcome::StartedNewGame);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_RESTORE_FAILED", "DEATH_RECOVERY_NEW_GAME"}));
    EXPECT_EQ(diagnostics.Entries[0].Message, "Recovery checkpoint for day 6 could not replace the active save.");
    // The new game has its own message here, so a failed restore can be told from a missing
    // checkpoint, though both use the same code.
    EXPECT_EQ(diagnostics.Entries[1].Message, "Recovery failed, so a new run was started.");
}

// Later mornings left behind would block those days' checkpoints and could be restored
// later, so a recovery that cannot delete them fails before it touches the active save.
TEST_F(DeathRecoveryCheckpointServiceTest, RecoveryThatCannotDeleteLaterMorningsFails) {
    WriteMornings(6, 9);
    saves.Data().Shop->Coins = 4242;
    saves.Save();
    diagnostics.Entries.clear();
    // Collects the paths of replace and move operations. None may name the player save, which
    // shows that recovery stopped before replacing it.
    std::vector<std::string> replaced;
    fileSystem.Hook = [&](std::string_view operation, const std::string& path) {
        if (operation == "DeleteFile" && path.find("morning_day_000008.json") != std::string::npos) {
            throw Engine::IoError("file is locked");
        }
        if (operation == "ReplaceFile" || operation == "MoveFile") replaced.push_back(path);
    };
    EXPECT_EQ(checkpoints.RecoverOrStartNew(9), DeathRecoveryOutcome::StartedNewGame);
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_CHECKPOINT_RESTORE_FAILED", "DEATH_RECOVERY_NEW_GAME"}));
    EXPECT_EQ(diagnostics.Entries[0].ErrorMessage, "file is locked");
    for (const auto& path : replaced) EXPECT_EQ(path.find("player_save"), std::string::npos) << path;
    // Each outcome would leave other coins: 4242 for an untouched save, 600 for day 6 and 0 for a
    // new game.
    EXPECT_EQ(saves.Data().Shop->Coins, 0) << "a new game, not day 6";
    // The hook still refuses to delete day 8 as a single file, so the new game must remove the
    // folder by another operation.
    EXPECT_FALSE(Exists(folder.File("death_recovery")));
}

TEST_F(DeathRecoveryCheckpointServiceTest, NewGameWhoseResetFailsPassesTheErrorOn) {
    // Puts a save on disk, so that the reset has a file whose deletion can fail.
    saves.Save();
    fileSystem.Hook = [](std::string_view operation, const std::string& path) {
        if (operation == "DeleteFile" && path.find("player_save") != std::string::npos) throw Engine::IoError("busy");
    };
    // 2 - 3 is below day 1, so this goes straight to the new game. Nothing is left to fall back on
    // after that, so the error reaches the caller.
    EXPECT_THROW(checkpoints.RecoverOrStartNew(2), Engine::IoError);
    // The new game is reported before the reset runs, and the failed deletion adds its own entry
    // after it.
    EXPECT_EQ(diagnostics.Codes(), Codes({"DEATH_RECOVERY_NEW_GAME", "SAVE_DELETE_FAILED"}));
}

TEST_F(DeathRecoveryCheckpointServiceTest, ClearDeletesTheWholeFolder) {
    // Clearing without a folder is allowed and does nothing.
    EXPECT_NO_THROW(checkpoints.Clear());
    WriteMornings(1, 2);
    // Unlike pruning, which leaves foreign names alone, Clear takes everything in the folder.
    WriteFile(folder.File("death_recovery/notes.txt"), "x");
    checkpoints.Clear();
    EXPECT_FALSE(Exists(folder.File("death_recovery")));
    // The day arithmetic of these tests rests on this 3: a death on day 9 returns to day 6, and
    // writing day 5 keeps days 2 to 5.
    EXPECT_TRUE(checkpoints.RollbackDays() == 3);
}

} // namespace
