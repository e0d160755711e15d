#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlaceablePotItemConfig.h"
#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/Save/ISaveGameStateProvider.h"
#include "Infrastructure/Services/Save/ISaveNow.h"
#include "Infrastructure/Services/Save/ISaveRestoreSource.h"
#include "Infrastructure/Services/Save/SaveRequestKind.h"
#include "Infrastructure/Services/Save/WorldItemTemplateMapping.h"

namespace Engine {
class IFileSystem;
class IUtcClock;
} // namespace Engine
namespace Infrastructure::Services::PlayerSaves {
class IDeathRecoveryCheckpointService;
class IPlayerSaveJsonSerializer;
class IPlayerSaveService;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Doors {
class Door;
class SimpleDoorsService;
} // namespace Runtime::Doors
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Plants::Growing { class PlantPotsService; }

namespace Infrastructure::Services::Save {

class ISaveBlocker;
class ISaveIdentityResolver;
class ISaveParticipant;
class ISaveRequestService;
class SaveContentCatalog;
class SaveRuntimeService;
class TutorialSaveRepairer;

// Owns the save at run time in the Gameplay scene: checks its bindings, restores the loaded
// save one frame after start (after the first-day tutorial repair, with sound silenced),
// turns requests and door and inventory changes into autosaves, writes at most one save
// file a frame from its late update, takes the morning checkpoints, and flushes a save
// when the game loses focus, is minimised or quits.
class SaveGameController final : public Engine::Behaviour,
                                 public ISaveGameStateProvider,
                                 public ISaveRestoreSource,
                                 public ISaveNow {
public:
    // Set by the scene builder.
    float SaveDelay = 0.25f;
    float AutoSaveInterval = 30.0f;
    bool RequireCompleteSceneBindings = true;
    std::vector<std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>> KnownItems;
    std::vector<WorldItemTemplateMapping> WorldItemTemplates;
    std::shared_ptr<const Quests::QuestConfig> TutorialQuest;
    std::shared_ptr<const Quests::QuestStepConfig> TutorialTakePlantsStep;
    std::shared_ptr<const Quests::QuestStepConfig> TutorialPlantDefendersStep;
    std::shared_ptr<const Config::Inventory::Item::PlaceablePotItemConfig> PlaceablePotItem;

    SaveGameController();
    ~SaveGameController() override;

    void Construct(PlayerSaves::IPlayerSaveService* playerSaveService, PlayerSaves::IPlayerSaveJsonSerializer* saveSerializer,
                   PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery, Quests::QuestController* questController,
                   ISaveRequestService* saveRequests, SaveContentCatalog* contentCatalog,
                   ISaveIdentityResolver* identityResolver, Runtime::Inventory::Inventory* playerInventory,
                   Runtime::Plants::Growing::PlantPotsService* plantPotsService,
                   Runtime::Doors::SimpleDoorsService* simpleDoorsService, Runtime::Doors::Door* door,
                   Runtime::Environment::GameCalendar* gameCalendar, std::vector<ISaveParticipant*> saveParticipants,
                   std::vector<ISaveBlocker*> saveBlockers, Engine::IFileSystem* fileSystem, Engine::IUtcClock* utcClock);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    bool CanCaptureState() const override;
    void CaptureState(PlayerSaves::PlayerSaveData& saveData) override;
    void RestoreState(PlayerSaves::PlayerSaveData& saveData) override;

    // Saves at once; true when the file was written.
    bool TrySaveNow() override;
    void SaveNow() { TrySaveNow(); }
    void RequestImmediateSave();

    const std::vector<ISaveParticipant*>& SaveParticipants() const { return saveParticipants_; }
    bool HasRestored() const { return restored_; }
    bool IsRestorePending() const override;
    Engine::Event<>& Restored() override { return restoredEvent_; }
    bool HasRequiredBindings() const { return requiredBindingsPresent_; }
    // Save files written by this coordinator so far (not the checkpoints).
    std::int64_t WriteCount() const { return writeCount_; }
    const SaveRuntimeService* Runtime() const { return runtime_.get(); }

    // Writes the morning checkpoint for the day when capture is allowed, the run is not
    // over and the day has none yet.
    void TakeMorningCheckpoint(int dayIndex);

private:
    bool ValidateBindings();
    void Subscribe();
    void Unsubscribe();
    void OnSaveRequested(SaveRequestKind kind);
    void MarkDirtyFromChange();
    void RestoreGame();
    Engine::Routine RestoreAfterOneFrame();
    void PreserveFailedRestoreCopy();
    void Flush(bool evenWhenWrittenThisFrame);
    bool TickRuntime(bool evenWhenWrittenThisFrame);
    float Now() const;
    TutorialSaveRepairer& Repairer();

    PlayerSaves::IPlayerSaveService* playerSaveService_ = nullptr;
    PlayerSaves::IPlayerSaveJsonSerializer* saveSerializer_ = nullptr;
    PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery_ = nullptr;
    Quests::QuestController* questController_ = nullptr;
    ISaveRequestService* saveRequests_ = nullptr;
    SaveContentCatalog* contentCatalog_ = nullptr;
    ISaveIdentityResolver* identityResolver_ = nullptr;
    Runtime::Inventory::Inventory* playerInventory_ = nullptr;
    Runtime::Plants::Growing::PlantPotsService* plantPotsService_ = nullptr;
    Runtime::Doors::SimpleDoorsService* simpleDoorsService_ = nullptr;
    Runtime::Doors::Door* door_ = nullptr;
    Runtime::Environment::GameCalendar* gameCalendar_ = nullptr;
    std::vector<ISaveParticipant*> saveParticipants_;
    std::vector<ISaveBlocker*> saveBlockers_;
    Engine::IFileSystem* fileSystem_ = nullptr;
    Engine::IUtcClock* utcClock_ = nullptr;

    std::unique_ptr<SaveRuntimeService> runtime_;
    Engine::Event<> restoredEvent_;
    std::unique_ptr<TutorialSaveRepairer> repairer_;
    std::vector<Engine::Subscription> subscriptions_;
    bool subscribed_ = false;
    bool started_ = false;
    bool restoring_ = false;
    bool restored_ = false;
    bool requiredBindingsPresent_ = true;
    std::set<std::string> reportedCaptureFailures_;
    std::optional<std::int64_t> lastWriteFrame_;
    std::int64_t writeCount_ = 0;
};

} // namespace Infrastructure::Services::Save
