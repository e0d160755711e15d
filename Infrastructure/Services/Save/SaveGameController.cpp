/*
 * Connects the running scene to the save tree and decides when it is captured, restored and
 * written. Change events and requests end up as flags in SaveRuntimeService; the tick from
 * LateUpdate asks that service whether a write is due, and it calls back into CaptureState here,
 * which runs the participants over the tree. Restoring runs the other way, from the loaded tree
 * through the same participants. The flags restoring_, restored_ and requiredBindingsPresent_ gate
 * capturing, so nothing is captured before the first restore has finished.
 */
#include "Infrastructure/Services/Save/SaveGameController.h"

#include <cmath>
#include <exception>
#include <typeinfo>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Engine/Platform/IFileSystem.h"
#include "Engine/Platform/IUtcClock.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveJsonSerializer.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Save/CapturedSections.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Infrastructure/Services/Save/ISaveIdentityResolver.h"
#include "Infrastructure/Services/Save/ISaveParticipant.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Infrastructure/Services/Save/SaveContentCatalog.h"
#include "Infrastructure/Services/Save/SaveRuntimeService.h"
#include "Infrastructure/Services/Save/TutorialSaveRepairer.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace Infrastructure::Services::Save {

namespace {
// Used both to recognise a game that comes back at morning and as the hour stamped into a
// checkpoint, so the two stay in step.
constexpr float MorningHour = 5.0f;

// The result is also the key for reported capture failures, so participants without a usable name
// share one entry and one log line.
std::string ParticipantName(const ISaveParticipant* participant) {
    if (participant == nullptr) return "NullParticipant";
    std::string name = participant->Name();
    return PlayerSaves::IsBlankText(name) ? "NullParticipant" : name;
}

// The error is taken by reference, so typeid gives the thrown type and not just std::exception.
std::string DescribeFailure(const std::exception& error) { return Engine::ShortTypeName(typeid(error)) + ": " + error.what(); }
} // namespace

// Constructor and destructor are defined here because the unique_ptr members point to types the
// header only declares; destroying them needs the full types included above.
SaveGameController::SaveGameController() = default;
SaveGameController::~SaveGameController() = default;

// Stores the pointers without taking ownership or checking them; that waits for ValidateBindings.
// It must run before Start, which hands the save service and a copy of the blockers to the runtime
// service.
void SaveGameController::Construct(PlayerSaves::IPlayerSaveService* playerSaveService,
                                   PlayerSaves::IPlayerSaveJsonSerializer* saveSerializer,
                                   PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery,
                                   Quests::QuestController* questController, ISaveRequestService* saveRequests,
                                   SaveContentCatalog* contentCatalog, ISaveIdentityResolver* identityResolver,
                                   Runtime::Inventory::Inventory* playerInventory,
                                   Runtime::Plants::Growing::PlantPotsService* plantPotsService,
                                   Runtime::Doors::SimpleDoorsService* simpleDoorsService, Runtime::Doors::Door* door,
                                   Runtime::Environment::GameCalendar* gameCalendar,
                                   std::vector<ISaveParticipant*> saveParticipants, std::vector<ISaveBlocker*> saveBlockers,
                                   Engine::IFileSystem* fileSystem, Engine::IUtcClock* utcClock) {
    playerSaveService_ = playerSaveService;
    saveSerializer_ = saveSerializer;
    deathRecovery_ = deathRecovery;
    questController_ = questController;
    saveRequests_ = saveRequests;
    contentCatalog_ = contentCatalog;
    identityResolver_ = identityResolver;
    playerInventory_ = playerInventory;
    plantPotsService_ = plantPotsService;
    simpleDoorsService_ = simpleDoorsService;
    door_ = door;
    gameCalendar_ = gameCalendar;
    saveParticipants_ = std::move(saveParticipants);
    saveBlockers_ = std::move(saveBlockers);
    fileSystem_ = fileSystem;
    utcClock_ = utcClock;
}

float SaveGameController::Now() const { return static_cast<float>(Engine::Time::TimeSinceLevelLoad()); }

// The catalogue is filled before the participants are asked whether they are ready, and the
// runtime service exists before the handlers that use it are attached. The restore is left to a
// routine, so capturing stays refused until that has run.
void SaveGameController::Start() {
    if (contentCatalog_ != nullptr) contentCatalog_->Configure(KnownItems, WorldItemTemplates, PlaceablePotItem);
    ValidateBindings();
    runtime_ = std::make_unique<SaveRuntimeService>(playerSaveService_, this, AutoSaveInterval, SaveDelay, saveBlockers_,
                                                    Now());
    started_ = true;
    Subscribe();
    StartRoutine(RestoreAfterOneFrame());
}

// Reports each missing dependency instead of stopping at the first. The outcome is kept in
// requiredBindingsPresent_, which CanCaptureState reads; a restore still goes ahead when it is
// false. With RequireCompleteSceneBindings off, nothing is checked and the answer is true.
bool SaveGameController::ValidateBindings() {
    requiredBindingsPresent_ = true;
    if (!RequireCompleteSceneBindings) return true;
    // The file system and the clock are left out on purpose of this list's effect: they serve the
    // copy kept after a failed restore, and that code copes with either being null.
    const std::pair<const char*, bool> dependencies[] = {
        {"playerSaveService", playerSaveService_ != nullptr},   {"saveSerializer", saveSerializer_ != nullptr},
        {"deathRecovery", deathRecovery_ != nullptr},           {"questController", questController_ != nullptr},
        {"saveRequests", saveRequests_ != nullptr},             {"contentCatalog", contentCatalog_ != nullptr},
        {"identityResolver", identityResolver_ != nullptr},     {"playerInventory", playerInventory_ != nullptr},
        {"plantPotsService", plantPotsService_ != nullptr},     {"simpleDoorsService", simpleDoorsService_ != nullptr},
        {"door", door_ != nullptr},                             {"gameCalendar", gameCalendar_ != nullptr},
    };
    for (const auto& [name, present] : dependencies) {
        if (present) continue;
        requiredBindingsPresent_ = false;
        Engine::Log::Error(std::string("SaveGameController is missing required save dependency '") + name +
                           "'. Saving is disabled to avoid writing incomplete save data.");
    }
    // A null entry counts as not ready, while an empty list passes.
    for (const ISaveParticipant* participant : saveParticipants_) {
        if (participant != nullptr && participant->IsReady()) continue;
        requiredBindingsPresent_ = false;
        Engine::Log::Error("SaveGameController save participant '" + ParticipantName(participant) +
                           "' is not ready. Saving is disabled to avoid writing incomplete save data.");
    }
    return requiredBindingsPresent_;
}

void SaveGameController::OnEnable() {
    // The first start subscribes itself; later enables subscribe again.
    if (started_) Subscribe();
}

void SaveGameController::OnDisable() { Unsubscribe(); }

// Reached from both Start and OnEnable, so the flag keeps a second call from attaching the
// handlers twice, which would handle one event two times.
void SaveGameController::Subscribe() {
    if (subscribed_) return;
    subscribed_ = true;
    if (saveRequests_ != nullptr) {
        subscriptions_.push_back(saveRequests_->Requested().Add([this](SaveRequestKind kind) { OnSaveRequested(kind); }));
    }
    if (gameCalendar_ != nullptr) {
        // Errors are caught inside the handler so that a failed checkpoint is logged here and does
        // not travel back into the calendar that raised the event.
        subscriptions_.push_back(gameCalendar_->MorningReached.Add([this](int day) {
            try {
                TakeMorningCheckpoint(day);
            } catch (const std::exception& error) {
                Engine::Log::Exception(error, "SaveGameController morning checkpoint");
            }
        }));
    }
    if (simpleDoorsService_ != nullptr) {
        // Covers the doors the service lists at this moment. One added later is not followed until
        // the controller is disabled and enabled again.
        for (Runtime::Doors::SimpleDoor* door : simpleDoorsService_->Doors()) {
            if (door == nullptr) continue;
            subscriptions_.push_back(door->OpenStateChanged.Add([this](Runtime::Doors::SimpleDoor&, bool) { MarkDirtyFromChange(); }));
        }
    }
    if (door_ != nullptr) subscriptions_.push_back(door_->StateChanged().Add([this] { MarkDirtyFromChange(); }));
    if (playerInventory_ != nullptr) {
        subscriptions_.push_back(playerInventory_->OnSlotChanged.Add([this](int, const auto&) { MarkDirtyFromChange(); }));
        subscriptions_.push_back(
            playerInventory_->OnSelectedSlotChanged.Add([this](int, const auto&) { MarkDirtyFromChange(); }));
    }
}

void SaveGameController::Unsubscribe() {
    subscriptions_.clear();
    subscribed_ = false;
}

// A regular request takes the same path as a door or inventory change and is therefore dropped
// during a restore.
void SaveGameController::OnSaveRequested(SaveRequestKind kind) {
    if (kind == SaveRequestKind::Regular) {
        MarkDirtyFromChange();
        return;
    }
    // Checkpoints and immediate saves are flagged even while a restore runs, and written
    // at the first tick after it.
    if (runtime_) runtime_->RequestImmediateSave();
}

// Restoring doors and inventory can raise the very events subscribed to above. Without the
// restoring_ test, loading a save would mark it as changed.
void SaveGameController::MarkDirtyFromChange() {
    if (restoring_ || !IsActiveAndEnabled() || !runtime_) return;
    runtime_->MarkDirty(Now());
}

// Returns true when a file was written. For example, if losing focus writes in frame 120,
// LateUpdate in frame 120 does nothing and a request made in between is written in frame 121 at
// the earliest. Passing true skips that frame check.
bool SaveGameController::TickRuntime(bool evenWhenWrittenThisFrame) {
    if (!runtime_) return false;
    const std::int64_t frame = Engine::Time::FrameCount();
    // Requests merge: however many come in a frame, one file is written, and what comes
    // after that write waits for the next frame's tick.
    if (!evenWhenWrittenThisFrame && lastWriteFrame_ == frame) return false;
    // A tick that writes nothing leaves lastWriteFrame_ alone, so another attempt in the same
    // frame is still possible.
    if (!runtime_->Tick(Now())) return false;
    lastWriteFrame_ = frame;
    ++writeCount_;
    return true;
}

void SaveGameController::LateUpdate() { TickRuntime(false); }

// The flag is set before the tick so that the write waits for neither the delay nor the autosave
// interval. If the tick cannot write, because of a blocker for instance, the flag stays set for a
// later one.
void SaveGameController::Flush(bool evenWhenWrittenThisFrame) {
    if (!runtime_) return;
    runtime_->RequestImmediateSave();
    TickRuntime(evenWhenWrittenThisFrame);
}

void SaveGameController::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Flush(false);
}

void SaveGameController::OnApplicationPause(bool paused) {
    if (paused) Flush(false);
}

// Closing the window: the last chance to keep what changed since the last write.
void SaveGameController::OnApplicationQuit() { Flush(true); }

// Goes straight to the snapshot, past the dirty flags and the one-write-per-frame check. Blockers,
// a save already in progress and the wait after a failed save can still refuse it. A success is
// recorded, so LateUpdate does not write again in this frame.
bool SaveGameController::TrySaveNow() {
    if (!runtime_) return false;
    if (!runtime_->SaveSnapshot(Now())) return false;
    lastWriteFrame_ = Engine::Time::FrameCount();
    ++writeCount_;
    return true;
}

void SaveGameController::RequestImmediateSave() {
    if (runtime_) runtime_->RequestImmediateSave();
}

// Until restored_ is set the scene still holds its starting state, and capturing that would
// replace the player's loaded progress.
bool SaveGameController::CanCaptureState() const {
    if (playerSaveService_ == nullptr || !requiredBindingsPresent_ || restoring_) return false;
    return restored_;
}

// When capturing is not allowed the tree is left exactly as it was. Otherwise the participants run
// in list order and a failure in one is contained.
void SaveGameController::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (!CanCaptureState()) return;
    for (ISaveParticipant* participant : saveParticipants_) {
        const std::string name = ParticipantName(participant);
        try {
            if (participant == nullptr) throw Engine::InvalidOperationError("The save participant is missing.");
            // Each participant fills its own empty tree, and its sections move across only after
            // it returns. One that throws halfway therefore leaves no half-written section in the
            // real tree.
            PlayerSaves::PlayerSaveData scratch = EmptySectionsTree();
            participant->CaptureState(scratch);
            // Sections captured by a later participant are moved into the same target, so list
            // order decides which one comes last.
            MoveCapturedSections(scratch, saveData);
        } catch (const std::exception& error) {
            // Its sections keep their last good content; the others still save.
            if (reportedCaptureFailures_.insert(name).second) {
                Engine::Log::Error("SaveGameController: save participant '" + name +
                                   "' failed to capture; its sections keep their last saved content. " + DescribeFailure(error));
            }
        }
    }
}

void SaveGameController::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    // Held in a named local so that it lasts for the whole restore, including the copy made after
    // a failure.
    Engine::Lease silence = Runtime::Audio::GameAudio::SilenceForRestore();
    // Clears the flag on every way out, exceptions included. A flag left set would make
    // CanCaptureState refuse from then on.
    struct RestoringScope {
        bool& Flag;
        explicit RestoringScope(bool& flag) : Flag(flag) { Flag = true; }
        ~RestoringScope() { Flag = false; }
    } restoring(restoring_);
    bool failed = false;
    // A participant that throws is logged and the rest still run, so one damaged section does not
    // cost the player the others.
    for (ISaveParticipant* participant : saveParticipants_) {
        if (participant == nullptr) continue;
        try {
            participant->RestoreState(saveData);
        } catch (const std::exception& error) {
            failed = true;
            Engine::Log::Error("SaveGameController: save participant '" + ParticipantName(participant) +
                               "' failed to restore; continuing with the others.");
            Engine::Log::Exception(error);
        }
    }
    // Runs once after the loop, however many participants failed, and while restoring_ still
    // blocks capturing, so the file is copied before a new save from this controller can replace
    // it.
    if (failed) PreserveFailedRestoreCopy();
}

// The copy sits beside the original: save.json becomes save.restore-failed- followed by the UTC
// stamp and .json. Errors here are logged and do not stop the restore.
void SaveGameController::PreserveFailedRestoreCopy() {
    if (playerSaveService_ == nullptr || fileSystem_ == nullptr) return;
    try {
        const std::string path = playerSaveService_->SavePath();
        if (PlayerSaves::IsBlankText(path) || !fileSystem_->FileExists(path)) return;
        const Engine::UtcTimePoint now = utcClock_ != nullptr ? utcClock_->UtcNow() : Engine::Time::UtcNow();
        const std::string copy = Engine::CombinePath(
            Engine::GetDirectoryName(path), Engine::GetFileNameWithoutExtension(path) + ".restore-failed-" +
                                                Engine::FormatUtc(now, "yyyyMMdd-HHmmss") + Engine::GetExtension(path));
        // The stamp is exact to the second, so a second failure within that second keeps the copy
        // already made.
        if (!fileSystem_->FileExists(copy)) fileSystem_->CopyFile(path, copy, false);
        Engine::Log::Warning("SaveGameController: original save preserved at '" + copy + "'.");
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "SaveGameController: keeping a copy of the save that failed to restore");
    }
}

// Built at first use, by which time Construct has run and the scene builder's tutorial assets are
// set. The lookup captures the catalogue pointer and yields null for an item when there is no
// catalogue.
TutorialSaveRepairer& SaveGameController::Repairer() {
    if (!repairer_) {
        SaveContentCatalog* catalog = contentCatalog_;
        repairer_ = std::make_unique<TutorialSaveRepairer>(
            questController_, plantPotsService_,
            [catalog](const std::string& id) { return catalog != nullptr ? catalog->ResolveItem(id) : nullptr; },
            TutorialQuest.get(), TutorialTakePlantsStep.get(), TutorialPlantDefendersStep.get(), identityResolver_);
    }
    return *repairer_;
}

bool SaveGameController::IsRestorePending() const {
    // A disabled coordinator never restores; a fresh tree holds nothing to wait for.
    return !restored_ && IsActiveAndEnabled() && playerSaveService_ != nullptr && playerSaveService_->HasLoadedSave();
}

Engine::Routine SaveGameController::RestoreAfterOneFrame() {
    // A routine started in Start would resume after this very frame's updates: wait until
    // the frame number moves on, so every object has run one frame before the restore.
    const std::int64_t startFrame = Engine::Time::FrameCount();
    // The body runs before the test, so there is at least one wait. Started in frame 10 and
    // resumed still in frame 10, it waits again and restores in frame 11 or later.
    do {
        co_await Engine::NextFrame();
    } while (Engine::Time::FrameCount() == startFrame);
    RestoreGame();
}

// The repair comes first because the participants read the repaired tree; if it throws, the
// restore goes on with the tree as it stands. Without a save service restored_ stays false, and so
// nothing is captured.
void SaveGameController::RestoreGame() {
    if (playerSaveService_ == nullptr) return;
    PlayerSaves::PlayerSaveData& tree = playerSaveService_->Data();
    bool repaired = false;
    try {
        repaired = Repairer().Repair(&tree);
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "SaveGameController: repairing the first-day tutorial in the save");
    }
    RestoreState(tree);
    // Set before the event is raised, so listeners already see a finished restore, and before the
    // checkpoint below, which would otherwise be refused.
    restored_ = true;
    restoredEvent_.Raise();
    // A morning event during the first restore is turned away by CanCaptureState, so a game that
    // comes back at morning gets its checkpoint here. The tolerance accepts an hour of 5.0005 but
    // not 5.01.
    if (gameCalendar_ != nullptr && std::fabs(gameCalendar_->Hour() - MorningHour) <= 0.001f) {
        try {
            TakeMorningCheckpoint(gameCalendar_->DayIndex());
        } catch (const std::exception& error) {
            Engine::Log::Exception(error, "SaveGameController morning checkpoint");
        }
    }
    // The repair changed the tree in memory only; this has it written at the next tick that is
    // able to save.
    if (repaired) RequestImmediateSave();
}

void SaveGameController::TakeMorningCheckpoint(int dayIndex) {
    // CanCaptureState also proves that playerSaveService_ is not null, which the next line depends
    // on.
    if (!CanCaptureState() || deathRecovery_ == nullptr || saveSerializer_ == nullptr) return;
    const PlayerSaves::PlayerSaveData& live = playerSaveService_->Data();
    if (live.RunState && live.RunState->IsGameOver) return;
    if (deathRecovery_->HasCheckpoint(dayIndex)) return;
    // The round trip through the serializer gives an independent copy, so the capture below does
    // not touch the live tree. Sections whose participant fails keep the live content.
    std::optional<PlayerSaves::PlayerSaveData> copy = saveSerializer_->Deserialize(saveSerializer_->Serialize(live));
    if (!copy) throw Engine::InvalidDataError("Morning checkpoint snapshot deserialized to null.");
    CaptureState(*copy);
    // The calendar section may be absent. Day and hour are then set outright, so a capture taken
    // at hour 5.02 is still stored as 5.0 on the given day.
    if (!copy->Calendar) copy->Calendar.emplace();
    copy->Calendar->DayIndex = dayIndex;
    copy->Calendar->Hour = MorningHour;
    deathRecovery_->TrySaveMorningCheckpoint(*copy, dayIndex);
}

} // namespace Infrastructure::Services::Save
