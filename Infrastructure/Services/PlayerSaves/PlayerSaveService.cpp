/*
 * Keeps the player save in memory, loads it at construction or on Reload, and writes it back on
 * Save. Loading tries the current file, then the previous one, and imports the legacy file only
 * when there is no current file. Text from each source goes through MigrateAndValidate before it
 * can become data_, and if no source works, data_ is a default record. Failed reads are reported
 * to the diagnostics and lead on to the next choice, whereas Save and ResetSave report standard
 * exceptions and throw them on to the caller.
 */
#include "Infrastructure/Services/PlayerSaves/PlayerSaveService.h"

#include <utility>

#include "Engine/Core/Errors.h"
#include "Infrastructure/Services/PlayerSaves/EmptyPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/EnginePlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::PlayerSaves {

// The standard parts the short constructor fills in.
struct PlayerSaveService::Defaults {
    EmptyPlayerSaveLegacyStorage LegacyStorage;
    EnginePlayerSaveDiagnostics Diagnostics;
    // Default-constructed, so it works with a schema and serializer of its own, not with the two
    // below.
    PlayerSaveMigrator Migrator;
    PlayerSaveJsonSerializer Serializer;
    PlayerSaveValidator Validator;
    PlayerSaveSchema Schema;
};

namespace {

constexpr const char* LoadFailedMessage =
    "Latest player save could not be loaded. Previous save will be used if it is valid.";
constexpr const char* PreviousAfterFailureMessage = "Previous player save was loaded after latest save failed.";
constexpr const char* PreviousAfterMissingMessage =
    "Latest player save is missing. Previous save will be used if it is valid.";

// Runs the action; an error escaping it is handed to onError (null when it is not a
// std::exception). Returns whether the action finished.
template <class Action, class OnError>
bool Guarded(Action&& action, OnError&& onError) {
    // Covers the action alone: an error thrown by onError itself still reaches the caller.
    try {
        action();
        return true;
    } catch (const std::exception& error) {
        onError(&error);
    } catch (...) {
        onError(nullptr);
    }
    return false;
}

} // namespace

PlayerSaveService::PlayerSaveService(IPlayerSaveStorage& storage, IPlayerSaveLegacyStorage& legacyStorage,
                                     IPlayerSaveDiagnostics& diagnostics, IPlayerSaveMigrator& migrator,
                                     IPlayerSaveJsonSerializer& serializer, IPlayerSaveValidator& validator,
                                     PlayerSaveSchema& schema)
    : storage_(storage),
      legacyStorage_(legacyStorage),
      diagnostics_(diagnostics),
      migrator_(migrator),
      serializer_(serializer),
      validator_(validator),
      schema_(schema) {
    // Loading comes last, when all the references it uses are bound. They are borrowed here and
    // must outlive the service, while defaults_ stays null.
    Reload();
}

// A null diagnostics or migrator means the standard one. The Defaults are created here and passed
// on, so that the next constructor can take ownership and refer to their parts.
PlayerSaveService::PlayerSaveService(IPlayerSaveStorage& storage, IPlayerSaveDiagnostics* diagnostics,
                                     IPlayerSaveMigrator* migrator)
    : PlayerSaveService(storage, std::make_unique<Defaults>(), diagnostics, migrator) {}

// The parameter is moved from at once, so the other initialisers read through defaults_. That
// member therefore has to be declared before the references in the class.
PlayerSaveService::PlayerSaveService(IPlayerSaveStorage& storage, std::unique_ptr<Defaults> defaults,
                                     IPlayerSaveDiagnostics* diagnostics, IPlayerSaveMigrator* migrator)
    : defaults_(std::move(defaults)),
      storage_(storage),
      legacyStorage_(defaults_->LegacyStorage),
      diagnostics_(diagnostics != nullptr ? *diagnostics : defaults_->Diagnostics),
      migrator_(migrator != nullptr ? *migrator : defaults_->Migrator),
      serializer_(defaults_->Serializer),
      validator_(defaults_->Validator),
      schema_(defaults_->Schema) {
    Reload();
}

// Defined here because Defaults is complete only in this source file, and deleting it through the
// unique_ptr needs the full type.
PlayerSaveService::~PlayerSaveService() = default;

void PlayerSaveService::Report(PlayerSaveDiagnosticSeverity severity, const char* code, const std::string& message,
                               const std::string& path, const std::exception* error) {
    // A failing diagnostics sink must not turn a handled failure into a crash.
    try {
        diagnostics_.Report(severity, code, message, path, error);
    } catch (...) {
    }
}

PlayerSaveData PlayerSaveService::MigrateAndValidate(const std::string& text, const std::string& path) {
    PlayerSaveMigrationResult result = migrator_.Migrate(text);
    // Comes before the report, so a save that migrates but fails validation is not announced as
    // migrated.
    validator_.ValidateOrThrow(result.Data);
    if (result.WasMigrated()) {
        Report(PlayerSaveDiagnosticSeverity::Info, "SAVE_MIGRATED",
               "Player save was migrated from version " + std::to_string(result.SourceVersion) + " to " +
                   std::to_string(schema_.CurrentVersion) + ".",
               path);
    }
    // A member of a local is not moved implicitly on return; without std::move the whole save
    // would be copied.
    return std::move(result.Data);
}

void PlayerSaveService::Reload() {
    // Cleared first, so a path left from an earlier load cannot be taken for the outcome of this
    // one.
    unreadableCopy_.clear();
    loadedSave_ = LoadFromFiles();
}

// Returns true when data_ came from one of the files and false when it was set to defaults; each
// way out assigns data_ before returning.
bool PlayerSaveService::LoadFromFiles() {
    bool currentExists = false;
    const bool checked = Guarded([&] { currentExists = storage_.Exists(); },
                                 [&](const std::exception* error) {
                                     Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_LOAD_FAILED", LoadFailedMessage,
                                            storage_.Location(), error);
                                 });
    if (!checked) {
        // Whether the file is there is unknown, so nothing may overwrite what might be.
        data_ = PlayerSaveData{};
        // Neither the previous nor the legacy file is tried, and no unreadable copy is noted.
        return false;
    }

    if (currentExists) {
        const std::string path = storage_.Location();
        // data_ is assigned only once reading, migration and validation have all succeeded; a
        // throw in between leaves it as it was.
        const bool loaded = Guarded([&] { data_ = MigrateAndValidate(storage_.ReadAllText(), path); },
                                    [&](const std::exception* error) {
                                        Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_LOAD_FAILED",
                                               LoadFailedMessage, path, error);
                                    });
        if (loaded) return true;
        // Done before the fallback, since a successful fallback returns at once and a later Save
        // would write over the broken file.
        const std::vector<std::string> copies = PreserveUnreadableFiles();
        if (TryLoadPrevious(PreviousAfterFailureMessage)) return true;
        // The legacy file is older than anything the current file held.
        StartFreshAfterUnreadable(copies);
        return false;
    }

    // A false result from TryLoadPrevious can mean a missing file or a broken one. The flag tells
    // them apart, as only a broken one needs a copy and a note for the caller.
    bool previousFailed = false;
    if (TryLoadPrevious(PreviousAfterMissingMessage, &previousFailed)) return true;
    // The next writes would turn this copy over; keep it for inspection like a broken current file.
    std::vector<std::string> copies;
    if (previousFailed) copies = PreserveUnreadableFiles();
    // Still tried after a broken previous file. If the import works, the load counts as successful
    // and unreadableCopy_ stays empty.
    if (TryImportLegacy()) return true;
    if (previousFailed) {
        StartFreshAfterUnreadable(copies);
        return false;
    }
    // No file was found, or the legacy one could not be used, so there is no unreadable current or
    // previous save to point to.
    data_ = PlayerSaveData{};
    return false;
}

void PlayerSaveService::StartFreshAfterUnreadable(const std::vector<std::string>& copies) {
    // Later writes start from defaults, which is why the path of the unread save is remembered for
    // the caller.
    data_ = PlayerSaveData{};
    // Without a copy aside the unread file itself is all there is.
    unreadableCopy_ = copies.empty() ? storage_.Location() : copies.front();
}

// Hands the path out once: the exchange leaves an empty string behind, so a second call gives an
// empty result until another load fails.
std::string PlayerSaveService::TakeUnreadableSaveCopy() { return std::exchange(unreadableCopy_, std::string()); }

std::vector<std::string> PlayerSaveService::PreserveUnreadableFiles() {
    const std::string path = storage_.Location();
    std::vector<std::string> made;
    Guarded(
        [&] {
            const auto copies = storage_.PreserveUnreadableCopies("unreadable");
            // Stored before the message is built, so the paths still reach the caller if something
            // below throws.
            made = copies;
            // Having nothing to copy is no failure and goes unreported; the caller sees an empty
            // list.
            if (copies.empty()) return;
            std::string list;
            for (const auto& copy : copies) {
                if (!list.empty()) list += ", ";
                list += copy;
            }
            Report(PlayerSaveDiagnosticSeverity::Warning, "SAVE_UNREADABLE_PRESERVED",
                   "Unreadable player save was copied aside: " + list, path);
        },
        [&](const std::exception* error) {
            Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_UNREADABLE_PRESERVE_FAILED",
                   "Unreadable player save could not be copied aside.", path, error);
        });
    return made;
}

bool PlayerSaveService::TryLoadPrevious(const std::string& successMessage, bool* failed) {
    const std::string path = storage_.PreviousLocation();
    bool exists = false;
    // Filled apart from data_, which therefore changes only after the previous save has passed
    // every check.
    PlayerSaveData loaded;
    const bool ok = Guarded(
        [&] {
            exists = storage_.ExistsPrevious();
            if (exists) loaded = MigrateAndValidate(storage_.ReadPreviousAllText(), path);
        },
        [&](const std::exception* error) {
            Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_PREVIOUS_LOAD_FAILED",
                   "Previous player save could not be loaded. A new save will be created.", path, error);
            // Set when the existence check, the reading or the validation threw. A file that is
            // simply missing leaves the flag alone.
            if (failed != nullptr) *failed = true;
        });
    // ok is also true when there was no file, so exists has to be tested as well.
    if (!ok || !exists) return false;
    data_ = std::move(loaded);
    Report(PlayerSaveDiagnosticSeverity::Warning, "SAVE_PREVIOUS_LOADED", successMessage, path);
    return true;
}

// Loads the legacy save and then tries to store it as the current file, so that the next load
// finds it there and need not import again.
bool PlayerSaveService::TryImportLegacy() {
    const std::string legacyPath = legacyStorage_.Location();
    bool exists = false;
    PlayerSaveData loaded;
    const bool ok = Guarded(
        [&] {
            exists = legacyStorage_.Exists();
            if (exists) loaded = MigrateAndValidate(legacyStorage_.ReadAllText(), legacyPath);
        },
        [&](const std::exception* error) {
            Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_LEGACY_IMPORT_FAILED",
                   "Legacy player save could not be imported. A new save will be created.", legacyPath, error);
        });
    if (!ok || !exists) return false;
    // Taken over before the write, which serializes data_ itself.
    data_ = std::move(loaded);

    const std::string path = storage_.Location();
    Guarded(
        [&] {
            // No second validation is needed, as MigrateAndValidate has just passed this data.
            storage_.WriteAllTextAtomic(serializer_.Serialize(data_));
            Report(PlayerSaveDiagnosticSeverity::Info, "SAVE_LEGACY_IMPORTED",
                   "Legacy player save was imported into the current schema file.", path);
        },
        [&](const std::exception* error) {
            Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_LEGACY_IMPORT_WRITE_FAILED",
                   "Legacy player save was loaded, but its current-schema copy could not be written.", path, error);
        });
    // A failed write does not undo the import: the data is in memory, and the legacy file is not
    // deleted here, so a later load can import it again.
    return true;
}

void PlayerSaveService::Save() {
    try {
        // Validation and serialization both finish before the storage is called, so data that
        // breaks a rule or cannot be written as JSON leaves the stored file as it was.
        validator_.ValidateOrThrow(data_);
        storage_.WriteAllTextAtomic(serializer_.Serialize(data_));
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_WRITE_FAILED", "Player save could not be written.",
               storage_.Location(), &error);
        // Rethrown so the caller learns that nothing was saved; data_ is unchanged, and Save can
        // be called again.
        throw;
    }
}

void PlayerSaveService::ResetSave() {
    // Memory is reset before the files are touched, so data_ holds defaults even when a deletion
    // throws.
    data_ = PlayerSaveData{};
    loadedSave_ = false;
    try {
        storage_.Delete();
        // The legacy save has to go too, or the next load without a current or previous file would
        // import it again. It is not reached when the first deletion throws.
        legacyStorage_.Delete();
    } catch (const std::exception& error) {
        Report(PlayerSaveDiagnosticSeverity::Error, "SAVE_DELETE_FAILED", "Player save could not be deleted.",
               storage_.Location(), &error);
        throw;
    }
}

// The pointer leads into data_, so adding a quest, Reload or ResetSave can invalidate it. With
// duplicate ids the first record wins.
QuestProgressSaveData* PlayerSaveService::TryGetQuestProgress(const std::string& questId) {
    if (IsBlankText(questId) || !data_.QuestProgress) return nullptr;
    for (auto& record : *data_.QuestProgress) {
        // List entries are optional, so empty ones are skipped before the id is compared.
        if (record && record->QuestId == questId) return &*record;
    }
    return nullptr;
}

QuestProgressSaveData& PlayerSaveService::GetOrCreateQuestProgress(const std::string& questId,
                                                                   const std::string& questName) {
    if (IsBlankText(questId)) throw Engine::ArgumentError("Quest id cannot be empty.");
    if (QuestProgressSaveData* found = TryGetQuestProgress(questId)) {
        // The stored name follows the caller's on each call, while the progress of an existing
        // record is kept.
        found->QuestName = questName;
        return *found;
    }
    // The list itself may be null in a loaded save, so it is created before anything is appended.
    if (!data_.QuestProgress) data_.QuestProgress.emplace();
    QuestProgressSaveData created;
    created.QuestId = questId;
    created.QuestName = questName;
    created.CurrentStepIndex = -1;
    // emplace_back returns the new optional entry, which is dereferenced to the record. Appending
    // another quest may move the entries, so callers should not hold on to the reference.
    return *data_.QuestProgress->emplace_back(std::move(created));
}

} // namespace Infrastructure::Services::PlayerSaves
