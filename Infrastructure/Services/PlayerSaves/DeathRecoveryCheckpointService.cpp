/*
 * Writes one save snapshot per game morning and, after a lost run, puts the snapshot from three
 * days earlier back as the active save. Saving validates, writes and then prunes old days.
 * Recovery loads the target day, clears its defeat state, deletes later mornings, replaces the
 * main save text and reloads the save service. If no usable snapshot is found or the restore
 * fails, it resets the save and removes the checkpoint folder instead. Which days exist is read
 * from the folder each time.
 */
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"

#include <charconv>
#include <cstdio>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/LocalJsonPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {
namespace {

std::string Day(int day) { return std::to_string(day); }

// The day in "morning_day_<digits>.json", or none.
std::optional<int> ParseDay(const std::string& fileName) {
    const std::string prefix = DeathRecoveryCheckpointService::FilePrefix;
    const std::string suffix = DeathRecoveryCheckpointService::FileSuffix;
    // At least one character must remain between prefix and suffix; this also keeps the offsets of
    // the compares below in range.
    if (fileName.size() <= prefix.size() + suffix.size()) return std::nullopt;
    if (fileName.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    if (fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix) != 0) return std::nullopt;
    const char* first = fileName.data() + prefix.size();
    const char* last = fileName.data() + fileName.size() - suffix.size();
    // Checked by hand because from_chars would accept a leading minus sign.
    for (const char* p = first; p < last; ++p) {
        if (*p < '0' || *p > '9') return std::nullopt;
    }
    int day = 0;
    const auto [end, error] = std::from_chars(first, last, day);
    // A number too large for int comes back as an error, and day 0 is refused. The digits 000012
    // give 12.
    if (error != std::errc() || end != last || day <= 0) return std::nullopt;
    return day;
}

} // namespace

DeathRecoveryCheckpointService::DeathRecoveryCheckpointService(
    std::string directoryPath, IPlayerSaveStorage& mainStorage, IPlayerSaveService& playerSaveService,
    IPlayerSaveDiagnostics& diagnostics, IPlayerSaveMigrator& migrator, IPlayerSaveJsonSerializer& serializer,
    IPlayerSaveValidator& validator, Engine::IFileSystem& fileSystem)
    : directoryPath_(std::move(directoryPath)),
      mainStorage_(mainStorage),
      playerSaveService_(playerSaveService),
      diagnostics_(diagnostics),
      migrator_(migrator),
      serializer_(serializer),
      validator_(validator),
      fileSystem_(fileSystem) {
    // Clear deletes this directory whole, so a blank path is refused before another method can use
    // it.
    if (IsBlankText(directoryPath_)) {
        throw Engine::ArgumentError("Death recovery directory cannot be empty.");
    }
}

std::string DeathRecoveryCheckpointService::CheckpointPath(int dayIndex) const {
    char digits[16];
    // Six is a minimum width: day 12 becomes 000012, while a seven-digit day is printed in full
    // and still fits the buffer.
    std::snprintf(digits, sizeof digits, "%06d", dayIndex);
    return Engine::CombinePath(directoryPath_, FilePrefix + std::string(digits) + FileSuffix);
}

void DeathRecoveryCheckpointService::Report(PlayerSaveDiagnosticSeverity severity, const char* code,
                                            const std::string& message, const std::string& path,
                                            const std::exception* error) {
    // Reporting is best effort: an exception from the diagnostics must not undo a finished save or
    // escape from a failure already being handled.
    try {
        diagnostics_.Report(severity, code, message, path, error);
    } catch (...) {
    }
}

bool DeathRecoveryCheckpointService::HasCheckpoint(int dayIndex) const {
    return dayIndex >= 1 && fileSystem_.FileExists(CheckpointPath(dayIndex));
}

std::vector<int> DeathRecoveryCheckpointService::StoredDays() const {
    std::vector<int> days;
    // No folder means no stored days, as before the first checkpoint or after Clear.
    if (!fileSystem_.DirectoryExists(directoryPath_)) return days;
    const std::string pattern = std::string(FilePrefix) + "*" + FileSuffix;
    for (const auto& path : fileSystem_.EnumerateFiles(directoryPath_, pattern)) {
        // The pattern only narrows the listing; ParseDay drops names such as morning_day_x.json
        // whose middle is not a day.
        if (auto day = ParseDay(Engine::GetFileName(path))) days.push_back(*day);
    }
    return days;
}

// The previous copy has to go with the main file, or LoadCheckpoint could still bring back a
// deleted day from it.
void DeathRecoveryCheckpointService::DeleteDay(int dayIndex) {
    const std::string path = CheckpointPath(dayIndex);
    fileSystem_.DeleteFile(path);
    fileSystem_.DeleteFile(path + ".tmp");
    fileSystem_.DeleteFile(LocalJsonPlayerSaveStorage::PreviousPathOf(path));
}

template <class Predicate>
void DeathRecoveryCheckpointService::DeleteDaysWhere(Predicate pick) {
    std::vector<int> days;
    try {
        // The list is complete before the first deletion, so files are not removed while the
        // folder is being enumerated.
        days = StoredDays();
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "DEATH_CHECKPOINT_PRUNE_FAILED",
               "Morning recovery checkpoints could not be listed.", directoryPath_, &error);
        return;
    }
    for (const int day : days) {
        if (!pick(day)) continue;
        try {
            DeleteDay(day);
        } catch (const std::exception& error) {
            Report(PlayerSaveDiagnosticSeverity::Error, "DEATH_CHECKPOINT_PRUNE_FAILED",
                   "Morning recovery checkpoint for day " + Day(day) + " could not be deleted.", CheckpointPath(day),
                   &error);
        }
    }
}

bool DeathRecoveryCheckpointService::TrySaveMorningCheckpoint(const PlayerSaveData& snapshot, int dayIndex) {
    if (dayIndex < 1) {
        throw Engine::ArgumentOutOfRangeError("Day " + Day(dayIndex) +
                                              " is before the first day.");
    }
    const std::string path = CheckpointPath(dayIndex);
    // The first snapshot of a morning wins; a later call for the same day leaves the file as it
    // is.
    if (fileSystem_.FileExists(path)) return false;
    // A snapshot without a RunState counts as a run that is not over.
    if (snapshot.RunState && snapshot.RunState->IsGameOver) {
        Report(PlayerSaveDiagnosticSeverity::Warning, "DEATH_CHECKPOINT_GAME_OVER_SKIPPED",
               "Morning recovery checkpoint for day " + Day(dayIndex) +
                   " was skipped because the run is already over.",
               path);
        return false;
    }

    try {
        // Validation comes before the write, so a tree that fails it is not put on disk.
        validator_.ValidateOrThrow(snapshot);
        LocalJsonPlayerSaveStorage::WriteTextAtomic(fileSystem_, path, serializer_.Serialize(snapshot));
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "DEATH_CHECKPOINT_WRITE_FAILED",
               "Morning recovery checkpoint for day " + Day(dayIndex) + " could not be saved.", path, &error);
        return false;
    }

    // The checkpoint is on disk; failing to delete old mornings does not undo that.
    DeleteDaysWhere([&](int day) { return day < dayIndex - (RetainedMorningCount - 1); });
    Report(PlayerSaveDiagnosticSeverity::Info, "DEATH_CHECKPOINT_SAVED",
           "Morning recovery checkpoint for day " + Day(dayIndex) + " was saved.", path);
    return true;
}

// A missing file gives none silently; a failed read, migration or validation gives none with a
// report. Either way the caller can go on to the next candidate.
std::optional<PlayerSaveData> DeathRecoveryCheckpointService::TryLoadFile(const std::string& path) {
    try {
        if (!fileSystem_.FileExists(path)) return std::nullopt;
        PlayerSaveMigrationResult result = migrator_.Migrate(fileSystem_.ReadAllText(path));
        validator_.ValidateOrThrow(result.Data);
        // A member of a local object is not moved on return by itself; without the move the whole
        // tree would be copied.
        return std::move(result.Data);
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "DEATH_CHECKPOINT_LOAD_FAILED",
               "A death recovery checkpoint is invalid.", path, &error);
        return std::nullopt;
    }
}

// Tries the day's own file, then its previous copy, and keeps the path that worked so that later
// reports name the real source.
std::optional<DeathRecoveryCheckpointService::Checkpoint> DeathRecoveryCheckpointService::LoadCheckpoint(
    int dayIndex) {
    const std::string path = CheckpointPath(dayIndex);
    for (const std::string& candidate : {path, LocalJsonPlayerSaveStorage::PreviousPathOf(path)}) {
        if (auto data = TryLoadFile(candidate)) return Checkpoint{std::move(*data), candidate};
    }
    return std::nullopt;
}

// ResetSave runs before Clear, so if it throws, the checkpoints are still on disk. An exception
// from either one reaches the caller of RecoverOrStartNew, since no call to this method sits
// inside its try block.
DeathRecoveryOutcome DeathRecoveryCheckpointService::StartNewGame(const std::string& reason) {
    Report(PlayerSaveDiagnosticSeverity::Warning, "DEATH_RECOVERY_NEW_GAME", reason, directoryPath_);
    playerSaveService_.ResetSave();
    Clear();
    return DeathRecoveryOutcome::StartedNewGame;
}

DeathRecoveryOutcome DeathRecoveryCheckpointService::RecoverOrStartNew(int currentDayIndex) {
    if (currentDayIndex <= 0) {
        throw Engine::ArgumentOutOfRangeError("Day " + Day(currentDayIndex) +
                                              " is before the first day.");
    }
    // With a rollback of 3 days, day 4 is the first that can recover, going back to day 1; a death
    // on days 1 to 3 starts a new game.
    if (currentDayIndex < RollbackDays() + 1) {
        return StartNewGame("The run ended before a three-day recovery point existed.");
    }
    const int targetDay = currentDayIndex - RollbackDays();
    auto checkpoint = LoadCheckpoint(targetDay);
    if (!checkpoint) return StartNewGame("No valid recovery checkpoint exists for day " + Day(targetDay) + ".");

    try {
        auto& run = checkpoint->Data.RunState;
        // A checkpoint may hold no RunState; one is created so the defeat fields can be reset
        // below.
        if (!run) run.emplace();
        run->IsGameOver = false;
        run->DefeatDayIndex = 0;
        const std::string restored = serializer_.Serialize(checkpoint->Data);
        // The abandoned timeline's later mornings go first: left on disk they would block
        // those days' checkpoints and could be restored later. If they cannot be deleted,
        // the recovery fails before the active save is touched.
        for (const int day : StoredDays()) {
            if (day > targetDay) DeleteDay(day);
        }
        // The file must be replaced before Reload, which fills the shared tree from what is on
        // disk.
        mainStorage_.ReplaceAllTextAtomic(restored);
        playerSaveService_.Reload();
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "DEATH_CHECKPOINT_RESTORE_FAILED",
               "Recovery checkpoint for day " + Day(targetDay) + " could not replace the active save.",
               checkpoint->Path, &error);
        // Whichever step failed, the result is the same as having no checkpoint: the active save
        // is reset and the remaining mornings are removed.
        return StartNewGame("Recovery failed, so a new run was started.");
    }

    Report(PlayerSaveDiagnosticSeverity::Info, "DEATH_CHECKPOINT_RESTORED",
           "The run was restored from day " + Day(targetDay) + " after death on day " + Day(currentDayIndex) + ".",
           checkpoint->Path);
    return DeathRecoveryOutcome::RestoredCheckpoint;
}

void DeathRecoveryCheckpointService::Clear() {
    if (fileSystem_.DirectoryExists(directoryPath_)) fileSystem_.DeleteDirectory(directoryPath_);
}

} // namespace Infrastructure::Services::PlayerSaves
