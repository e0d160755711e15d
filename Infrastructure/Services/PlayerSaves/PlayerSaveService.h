#pragma once
#include <vector>
#include <memory>
#include <string>

#include "Engine/DI/Inject.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveDiagnostics.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveLegacyStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveMigrator.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveStorage.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveValidator.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveSchema.h"

namespace Infrastructure::Services::PlayerSaves {

// Loads the tree when made: the current file, else its previous copy, else (only when the
// current file is missing) the legacy file, else a fresh tree. Every load is migrated and
// validated; a current file that cannot be loaded is copied aside first.
class PlayerSaveService final : public IPlayerSaveService {
public:
    using Inject = Engine::DI::Inject<IPlayerSaveStorage&, IPlayerSaveLegacyStorage&, IPlayerSaveDiagnostics&,
                                      IPlayerSaveMigrator&, IPlayerSaveJsonSerializer&, IPlayerSaveValidator&,
                                      PlayerSaveSchema&>;

    PlayerSaveService(IPlayerSaveStorage& storage, IPlayerSaveLegacyStorage& legacyStorage,
                      IPlayerSaveDiagnostics& diagnostics, IPlayerSaveMigrator& migrator,
                      IPlayerSaveJsonSerializer& serializer, IPlayerSaveValidator& validator, PlayerSaveSchema& schema);
    // No legacy file; the standard parts for whatever is not given.
    explicit PlayerSaveService(IPlayerSaveStorage& storage, IPlayerSaveDiagnostics* diagnostics = nullptr,
                               IPlayerSaveMigrator* migrator = nullptr);
    ~PlayerSaveService() override;

    PlayerSaveData& Data() override { return data_; }
    const PlayerSaveData& Data() const override { return data_; }
    std::string SavePath() const override { return storage_.Location(); }
    QuestProgressSaveData* TryGetQuestProgress(const std::string& questId) override;
    QuestProgressSaveData& GetOrCreateQuestProgress(const std::string& questId, const std::string& questName) override;
    void Save() override;
    void Reload() override;
    void ResetSave() override;
    std::string TakeUnreadableSaveCopy() override;
    bool HasLoadedSave() const override { return loadedSave_; }

private:
    struct Defaults;

    PlayerSaveService(IPlayerSaveStorage& storage, std::unique_ptr<Defaults> defaults,
                      IPlayerSaveDiagnostics* diagnostics, IPlayerSaveMigrator* migrator);

    // Fills the tree through the fall-back chain; true when a file was read.
    bool LoadFromFiles();
    PlayerSaveData MigrateAndValidate(const std::string& text, const std::string& path);
    // failed, when given, tells a copy that exists but cannot be loaded from a missing one.
    bool TryLoadPrevious(const std::string& successMessage, bool* failed = nullptr);
    bool TryImportLegacy();
    // The copies made, in the storage's order.
    std::vector<std::string> PreserveUnreadableFiles();
    // A new game because the save could not be read: remembered for the player.
    void StartFreshAfterUnreadable(const std::vector<std::string>& copies);
    void Report(PlayerSaveDiagnosticSeverity severity, const char* code, const std::string& message,
                const std::string& path, const std::exception* error = nullptr);

    std::string unreadableCopy_;
    bool loadedSave_ = false;
    std::unique_ptr<Defaults> defaults_;
    IPlayerSaveStorage& storage_;
    IPlayerSaveLegacyStorage& legacyStorage_;
    IPlayerSaveDiagnostics& diagnostics_;
    IPlayerSaveMigrator& migrator_;
    IPlayerSaveJsonSerializer& serializer_;
    IPlayerSaveValidator& validator_;
    PlayerSaveSchema& schema_;
    PlayerSaveData data_;
};

} // namespace Infrastructure::Services::PlayerSaves
