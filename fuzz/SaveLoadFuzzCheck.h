/*
 * Judges the load by comparing two routes over the same text. Accept runs migration and validation
 * directly to find the expected tree, then CheckLoad lays the text out in in-memory storage for
 * one branch, lets a real save service load it, and has CheckOutcome compare the results.
 * Checkpoint branches go through CheckCheckpoint and a recovery instead. A fault comes back as a
 * sentence and an empty string means none, while unexpected exceptions pass through. Migrators,
 * validators and serializers are static and reused between calls; storages, files and services are
 * built anew for each check.
 */
#pragma once
// What loading any bytes as a save must hold to: migration and validation either accept
// the text or refuse it with Engine::InvalidDataError (any other exception escapes to the
// caller); an accepted tree writes and reads back unchanged; and every branch of the load
// that reads the bytes (the current file, the previous copy after a broken or missing
// current file, the legacy import, a morning checkpoint and its previous copy) never
// throws and ends with the accepted tree or a fresh game. Shared by the fuzz targets (one
// per branch, see Branch) and the regression test that replays their corpus.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Engine/Core/Errors.h"
#include "Engine/Platform/IFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"

namespace SaveFuzzing {

using namespace Infrastructure::Services::PlayerSaves;

// A save file and its copies kept in memory.
class MemoryPlayerSaveStorage final : public IPlayerSaveStorage {
public:
    // The current file exists from the start, even when the text is empty: an empty file and a
    // missing one are different cases.
    explicit MemoryPlayerSaveStorage(std::string current) { files_[Location()] = std::move(current); }

    std::string Location() const override { return "player_save.v2.json"; }
    std::string PreviousLocation() const override { return "player_save.v2.previous.json"; }
    bool Exists() const override { return files_.count(Location()) != 0; }
    bool ExistsPrevious() const override { return files_.count(PreviousLocation()) != 0; }
    std::string ReadAllText() const override { return Read(Location()); }
    std::string ReadPreviousAllText() const override { return Read(PreviousLocation()); }
    // Keeps one step of history: with current A and previous B, writing C leaves C and A. When
    // there is no current file, the previous copy is left alone.
    void WriteAllTextAtomic(const std::string& json) override {
        // Must come before the new text is stored, or the previous copy would receive the new text
        // as well.
        if (Exists()) files_[PreviousLocation()] = files_[Location()];
        files_[Location()] = json;
    }
    // Leaves the same text in both files, so no older save can come back through the previous
    // copy.
    void ReplaceAllTextAtomic(const std::string& json) override {
        files_[Location()] = json;
        files_[PreviousLocation()] = json;
    }
    // Removes the previous and unreadable copies too, not just the current file.
    void Delete() override { files_.clear(); }
    void Put(const std::string& path, std::string text) { files_[path] = std::move(text); }
    // Keeps the first unreadable text: once a copy exists, later calls change nothing and return
    // an empty list, as they do without a current file.
    std::vector<std::string> PreserveUnreadableCopies(const std::string&) override {
        const std::string copy = "player_save.v2.unreadable.json";
        if (!Exists() || files_.count(copy) != 0) return {};
        files_[copy] = files_[Location()];
        return {copy};
    }

private:
    std::string Read(const std::string& path) const {
        const auto it = files_.find(path);
        // A missing file is an error here, while an empty one reads as an empty string.
        if (it == files_.end()) throw Engine::IoError("no file " + path);
        return it->second;
    }

    // Maps a file name to its text; having an entry is what makes a file exist.
    std::map<std::string, std::string> files_;
};

// The legacy single-file save, in memory.
class MemoryLegacyStorage final : public IPlayerSaveLegacyStorage {
public:
    // No value means there is no legacy file; an empty string is a file with nothing in it.
    explicit MemoryLegacyStorage(std::optional<std::string> text) : text_(std::move(text)) {}
    std::string Location() const override { return "player_save.json"; }
    bool Exists() const override { return text_.has_value(); }
    std::string ReadAllText() const override {
        if (!text_) throw Engine::IoError("no file player_save.json");
        return *text_;
    }
    void Delete() override { text_.reset(); }

private:
    std::optional<std::string> text_;
};

// Files and folders in memory, enough for the morning checkpoints.
class MemoryFileSystem final : public Engine::IFileSystem {
public:
    // Keyed by full path. Files and Directories are independent: writing a file neither needs nor
    // creates its folder.
    std::map<std::string, std::string> Files;
    std::set<std::string> Directories;

    bool FileExists(const std::string& path) const override { return Files.count(path) != 0; }
    bool DirectoryExists(const std::string& path) const override { return Directories.count(path) != 0; }
    void CreateDirectory(const std::string& path) override { Directories.insert(path); }
    void DeleteDirectory(const std::string& path) override {
        // The trailing slash keeps siblings apart: deleting "data/a" takes "data/a/x" but leaves
        // "data/ab".
        const std::string prefix = path + "/";
        // rfind with position 0 tests for a prefix, and erase hands back the next iterator, so the
        // loop never steps from an erased entry.
        for (auto it = Files.begin(); it != Files.end();) it = it->first.rfind(prefix, 0) == 0 ? Files.erase(it) : ++it;
        for (auto it = Directories.begin(); it != Directories.end();) {
            it = *it == path || it->rfind(prefix, 0) == 0 ? Directories.erase(it) : ++it;
        }
    }
    // Lists direct children only, in path order because the map is sorted, so day 000006 comes
    // before day 000007.
    std::vector<std::string> EnumerateFiles(const std::string& directory, const std::string& pattern) const override {
        std::vector<std::string> found;
        for (const auto& [path, text] : Files) {
            if (Engine::GetDirectoryName(path) == directory && Matches(pattern, Engine::GetFileName(path))) {
                found.push_back(path);
            }
        }
        return found;
    }
    std::string ReadAllText(const std::string& path) const override {
        const auto it = Files.find(path);
        if (it == Files.end()) throw Engine::IoError("no file " + path);
        return it->second;
    }
    void WriteAllText(const std::string& path, const std::string& text) override { Files[path] = text; }
    void CopyFile(const std::string& source, const std::string& destination, bool overwrite) override {
        if (!overwrite && FileExists(destination)) throw Engine::IoError("exists: " + destination);
        // The right side is evaluated first, so a missing source throws before an empty
        // destination entry can appear.
        Files[destination] = ReadAllText(source);
    }
    void MoveFile(const std::string& source, const std::string& destination) override {
        // A move never overwrites, so moving a file onto itself throws too.
        if (FileExists(destination)) throw Engine::IoError("exists: " + destination);
        Files[destination] = ReadAllText(source);
        Files.erase(source);
    }
    void DeleteFile(const std::string& path) override { Files.erase(path); }
    // The source is read before anything changes, so a missing one leaves all files as they were.
    // With a backup name the destination must exist; with an empty one it is created if absent.
    void ReplaceFile(const std::string& source, const std::string& destination, const std::string& backup) override {
        const std::string text = ReadAllText(source);
        if (!backup.empty()) Files[backup] = ReadAllText(destination);
        Files[destination] = text;
        Files.erase(source);
    }

private:
    static bool Matches(const std::string& pattern, const std::string& name) {
        // '*' and '?' as the file system's patterns have them.
        std::size_t p = 0, n = 0, star = std::string::npos, resume = 0;
        // Greedy match that remembers just the latest '*'. For "*.json" against "a.b.json", the
        // star first takes nothing, then "a"; ".b" fails against ".j", so it grows to "a.b" and
        // the rest matches.
        while (n < name.size()) {
            if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
                ++p;
                ++n;
            } else if (p < pattern.size() && pattern[p] == '*') {
                // Remembers where the star stands and where its text begins; it starts by matching
                // nothing.
                star = p++;
                resume = n;
            } else if (star != std::string::npos) {
                // On a mismatch the last star takes one more character, and matching resumes right
                // after it in the pattern.
                p = star + 1;
                n = ++resume;
            } else {
                return false;
            }
        }
        while (p < pattern.size() && pattern[p] == '*') ++p;
        // The name is used up, so what is left of the pattern may be stars only: "a*" matches "a",
        // but "a?" does not.
        return p == pattern.size();
    }
};

// Reports are dropped because the checks judge the resulting trees and files, not the messages.
class SilentDiagnostics final : public IPlayerSaveDiagnostics {
public:
    void Report(PlayerSaveDiagnosticSeverity, const std::string&, const std::string&, const std::string&,
                const std::exception*) override {}
};

// The branches of loading that read the fuzzed bytes.
enum class Branch {
    Current,            // the current save file
    PreviousAfterBroken, // the previous copy, after the current file failed to load
    PreviousOnly,       // the previous copy, with no current file
    Legacy,             // the older single-file save, imported
    Checkpoint,         // the morning checkpoint a recovery restores
    CheckpointPrevious, // that checkpoint's previous copy, after its file failed to load
};

// CheckEveryBranch walks this list, so a new Branch value has to be added here as well as to
// NameOf, or it is never replayed.
inline constexpr Branch AllBranches[] = {Branch::Current,    Branch::PreviousAfterBroken, Branch::PreviousOnly,
                                         Branch::Legacy,     Branch::Checkpoint,          Branch::CheckpointPrevious};

inline const char* NameOf(Branch branch) {
    switch (branch) {
    case Branch::Current: return "current file";
    case Branch::PreviousAfterBroken: return "previous copy after a broken current file";
    case Branch::PreviousOnly: return "previous copy without a current file";
    case Branch::Legacy: return "legacy import";
    case Branch::Checkpoint: return "morning checkpoint";
    case Branch::CheckpointPrevious: return "morning checkpoint's previous copy";
    }
    // Reached only by a value that is not one of the enumerators.
    return "?";
}

// Migrated and validated, or none when cleanly refused; other errors escape.
inline std::optional<PlayerSaveData> Accept(const std::string& text) {
    static PlayerSaveMigrator migrator;
    static PlayerSaveValidator validator;
    try {
        // Validation needs the migrated tree, so a refusal can come from either step; both end in
        // the same empty result.
        PlayerSaveMigrationResult result = migrator.Migrate(text);
        validator.ValidateOrThrow(result.Data);
        // A member of a local is not moved out on return by itself, so the explicit move spares
        // copying the whole tree.
        return std::move(result.Data);
    } catch (const Engine::InvalidDataError&) {
        return std::nullopt;
    }
}

// Empty when the service ended with what it should have, else what went wrong.
inline std::string CheckOutcome(const PlayerSaveData& loaded, const std::optional<PlayerSaveData>& expected) {
    static PlayerSaveValidator validator;
    try {
        // Checked before the comparison, so an invalid tree is reported as such and not as a mere
        // difference.
        validator.ValidateOrThrow(loaded);
    } catch (const Engine::InvalidDataError& error) {
        return std::string("the load chain ended with an invalid tree: ") + error.what();
    }
    if (expected && !(loaded == *expected)) return "the service loaded something else than was accepted";
    // After a refusal the service must hold exactly a default-constructed tree, so leftovers from
    // a half-read save count as a fault.
    if (!expected && !(loaded == PlayerSaveData{})) return "a refused save did not end in a fresh tree";
    return "";
}

// Writes the accepted tree, reads it back through the migrator and writes it again. Nothing is
// caught here, so an exception from reading back our own output escapes to the caller.
inline std::string CheckRoundTrip(const PlayerSaveData& accepted) {
    static PlayerSaveJsonSerializer serializer;
    static PlayerSaveMigrator migrator;
    static PlayerSaveValidator validator;
    const std::string written = serializer.Serialize(accepted);
    PlayerSaveMigrationResult again = migrator.Migrate(written);
    // The serializer must write the current version, so reading its output must need no migration.
    if (again.WasMigrated()) return "a written tree read back as an older version";
    if (!(again.Data == accepted)) return "an accepted tree changed when written and read back";
    validator.ValidateOrThrow(again.Data);
    // Compares the texts as well, which shows differences in the output that the equality of the
    // trees would not.
    if (serializer.Serialize(again.Data) != written) return "an accepted tree was written differently twice";
    return "";
}

// A recovery on day 9 restores the checkpoint of day 6 from these files.
inline std::string CheckCheckpoint(const std::string& text, bool asPreviousCopy,
                                   const std::optional<PlayerSaveData>& accepted) {
    static PlayerSaveJsonSerializer serializer;
    static PlayerSaveMigrator migrator;
    static PlayerSaveValidator validator;
    MemoryFileSystem files;
    const std::string folder = "data/death_recovery";
    files.Directories.insert(folder);
    const std::string day6 = folder + "/morning_day_000006.json";
    if (asPreviousCopy) {
        // An unfinished object cannot be parsed, which leaves the text in the previous copy as the
        // one usable source for day 6.
        files.Files[day6] = "{";
        files.Files[folder + "/morning_day_000006.previous.json"] = text;
    } else {
        files.Files[day6] = text;
    }
    // A morning later than the restored one; a successful recovery has to remove it, as checked
    // below.
    files.Files[folder + "/morning_day_000007.json"] = "{}";
    MemoryPlayerSaveStorage storage("{}");
    SilentDiagnostics diagnostics;
    PlayerSaveService service(storage, &diagnostics);
    DeathRecoveryCheckpointService checkpoints(folder, storage, service, diagnostics, migrator, serializer, validator,
                                               files);
    const DeathRecoveryOutcome outcome = checkpoints.RecoverOrStartNew(9);
    // A copy, because the recovery itself changes the tree and the expectation has to change in
    // the same way.
    std::optional<PlayerSaveData> expected = accepted;
    if (expected) {
        if (outcome != DeathRecoveryOutcome::RestoredCheckpoint) return "an accepted checkpoint was not restored";
        if (files.FileExists(folder + "/morning_day_000007.json")) return "a later morning survived the recovery";
        auto& run = expected->RunState;
        // A checkpoint without a run state is expected to come back with one, its defeat fields
        // cleared.
        if (!run) run.emplace();
        run->IsGameOver = false;
        run->DefeatDayIndex = 0;
    } else if (outcome != DeathRecoveryOutcome::StartedNewGame) {
        return "a refused checkpoint was restored";
    }
    return CheckOutcome(service.Data(), expected);
}

// Empty when the text was handled soundly on that branch, else what went wrong.
inline std::string CheckLoad(const std::string& text, Branch branch = Branch::Current) {
    const std::optional<PlayerSaveData> accepted = Accept(text);
    // The round trip depends on the text and not on where it was stored, so running it on one
    // branch is enough.
    if (accepted && branch == Branch::Current) {
        if (std::string fault = CheckRoundTrip(*accepted); !fault.empty()) return fault;
    }

    switch (branch) {
    // Both checkpoint branches return here with their own files; the code below serves the other
    // four.
    case Branch::Checkpoint: return CheckCheckpoint(text, false, accepted);
    case Branch::CheckpointPrevious: return CheckCheckpoint(text, true, accepted);
    default: break;
    }

    MemoryPlayerSaveStorage storage(text);
    // The storage starts with the text as its current file, so other branches empty it first.
    // PreviousAfterBroken then gets a cut-off current file and the text as previous copy,
    // PreviousOnly just the previous copy, and Legacy nothing at all.
    if (branch != Branch::Current) {
        storage.Delete();
        if (branch == Branch::PreviousAfterBroken) storage.Put(storage.Location(), "{\"Version\": ");
        if (branch == Branch::PreviousAfterBroken || branch == Branch::PreviousOnly) {
            storage.Put(storage.PreviousLocation(), text);
        }
    }
    // Present on the legacy branch alone, so no other branch can reach its result by falling back
    // to an import.
    MemoryLegacyStorage legacy(branch == Branch::Legacy ? std::optional<std::string>(text) : std::nullopt);
    SilentDiagnostics diagnostics;
    static PlayerSaveSchema schema;
    static PlayerSaveJsonSerializer serializer;
    static PlayerSaveMigrator migrator;
    static PlayerSaveValidator validator;
    PlayerSaveService service(storage, legacy, diagnostics, migrator, serializer, validator, schema);
    // The tree is read straight after construction, with no separate load call in between.
    if (std::string fault = CheckOutcome(service.Data(), accepted); !fault.empty()) return fault;
    // An import has to leave a current file behind, in the serializer's own form and not the raw
    // legacy text. If none was written, ReadAllText throws instead of returning a fault.
    if (branch == Branch::Legacy && accepted && storage.ReadAllText() != serializer.Serialize(*accepted)) {
        return "an imported legacy save was not written as the current file";
    }
    return "";
}

// Every branch in turn: the first fault, or empty.
inline std::string CheckEveryBranch(const std::string& text) {
    // Stops at the first fault and puts the branch name in front, so a replayed text shows which
    // route failed.
    for (const Branch branch : AllBranches) {
        if (std::string fault = CheckLoad(text, branch); !fault.empty()) return std::string(NameOf(branch)) + ": " + fault;
    }
    return "";
}

} // namespace SaveFuzzing
