/*
 * Links the morning checkpoint files to the active save. Snapshots come in through
 * TrySaveMorningCheckpoint, and RecoverOrStartNew brings one back through the main storage and the
 * save service. Text read from a checkpoint passes the migrator and then the validator before it
 * is used. No list of days is held in memory, so lookups go to the file system.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "Engine/DI/Inject.h"
#include "Engine/Platform/IFileSystem.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveValidator.h"

namespace Infrastructure::Services::PlayerSaves {

// Morning checkpoints "morning_day_000012.json" in their own folder; the newest four
// mornings are kept.
class DeathRecoveryCheckpointService final : public IDeathRecoveryCheckpointService {
public:
    using Inject = Engine::DI::Inject<std::string, IPlayerSaveStorage&, IPlayerSaveService&, IPlayerSaveDiagnostics&,
                                      IPlayerSaveMigrator&, IPlayerSaveJsonSerializer&, IPlayerSaveValidator&,
                                      Engine::IFileSystem&>;

    // CheckpointPath builds names from this prefix and suffix and ParseDay takes them apart, so
    // changing either one leaves files already on disk unrecognised.
    static constexpr const char* FilePrefix = "morning_day_";
    static constexpr const char* FileSuffix = ".json";
    // Saving day 12 deletes days below 12 - 3 = 9, which leaves 9 to 12.
    static constexpr int RetainedMorningCount = 4;

    DeathRecoveryCheckpointService(std::string directoryPath, IPlayerSaveStorage& mainStorage,
                                   IPlayerSaveService& playerSaveService, IPlayerSaveDiagnostics& diagnostics,
                                   IPlayerSaveMigrator& migrator, IPlayerSaveJsonSerializer& serializer,
                                   IPlayerSaveValidator& validator, Engine::IFileSystem& fileSystem);

    // Must stay below RetainedMorningCount, or the target morning is pruned before it can be
    // restored: death on day 12 needs day 9, the oldest one kept.
    int RollbackDays() const override { return 3; }
    bool HasCheckpoint(int dayIndex) const override;
    bool TrySaveMorningCheckpoint(const PlayerSaveData& snapshot, int dayIndex) override;
    DeathRecoveryOutcome RecoverOrStartNew(int currentDayIndex) override;
    void Clear() override;

    std::string CheckpointPath(int dayIndex) const;

private:
    // Path names the file the data was read from, which may be the previous copy.
    struct Checkpoint {
        PlayerSaveData Data;
        std::string Path;
    };

    std::vector<int> StoredDays() const;
    void DeleteDay(int dayIndex);
    // Deletes the stored days the predicate picks; a failure is reported and the rest go on.
    template <class Predicate>
    void DeleteDaysWhere(Predicate pick);
    std::optional<Checkpoint> LoadCheckpoint(int dayIndex);
    std::optional<PlayerSaveData> TryLoadFile(const std::string& path);
    DeathRecoveryOutcome StartNewGame(const std::string& reason);
    void Report(PlayerSaveDiagnosticSeverity severity, const char* code, const std::string& message,
                const std::string& path, const std::exception* error = nullptr);

    std::string directoryPath_;
    // Held by reference, like the services below, so they must outlive this object.
    IPlayerSaveStorage& mainStorage_;
    IPlayerSaveService& playerSaveService_;
    IPlayerSaveDiagnostics& diagnostics_;
    IPlayerSaveMigrator& migrator_;
    IPlayerSaveJsonSerializer& serializer_;
    IPlayerSaveValidator& validator_;
    Engine::IFileSystem& fileSystem_;
};

} // namespace Infrastructure::Services::PlayerSaves
