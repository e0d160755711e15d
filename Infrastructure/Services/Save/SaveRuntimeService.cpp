/*
 * Decides when a save is due and carries it out. Changes and requests set flags and times, Tick
 * compares them with the caller's clock, and SaveSnapshot has the state provider fill the tree
 * before the save service writes it. The times passed in must come from one clock, as they are
 * compared with each other.
 */
#include "Infrastructure/Services/Save/SaveRuntimeService.h"

#include <algorithm>
#include <typeinfo>

#include "Engine/Core/Log.h"
#include "Engine/Core/TypeName.h"
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

namespace Infrastructure::Services::Save {

SaveRuntimeService::SaveRuntimeService(PlayerSaves::IPlayerSaveService* playerSaveService,
                                       ISaveGameStateProvider* stateProvider, float autoSaveInterval, float saveDelay,
                                       std::vector<ISaveBlocker*> saveBlockers, float now)
    : playerSaveService_(playerSaveService), stateProvider_(stateProvider), saveBlockers_(std::move(saveBlockers)) {
    Configure(autoSaveInterval, saveDelay);
    nextAutoSaveTime_ = now + autoSaveInterval_;
}

void SaveRuntimeService::Configure(float autoSaveInterval, float saveDelay) {
    // std::max keeps the bound for NaN too.
    autoSaveInterval_ = std::max(0.1f, autoSaveInterval);
    saveDelay_ = std::max(0.0f, saveDelay);
}

void SaveRuntimeService::ResetTimer(float now) {
    delayedSaveTime_ = NoDelayedSave;
    nextAutoSaveTime_ = now + autoSaveInterval_;
}

// Stops at the first blocker that objects. One that gives no reason is named by its own type, so a
// blocked save has something to show.
bool SaveRuntimeService::TryGetBlockReason(std::string& reason) const {
    for (const ISaveBlocker* blocker : saveBlockers_) {
        if (blocker == nullptr || !blocker->IsSaveBlocked()) continue;
        reason = blocker->SaveBlockReason();
        if (PlayerSaves::IsBlankText(reason)) reason = Engine::ShortTypeName(typeid(*blocker));
        return true;
    }
    reason.clear();
    return false;
}

bool SaveRuntimeService::IsSaveBlocked() const {
    std::string reason;
    return TryGetBlockReason(reason);
}

std::string SaveRuntimeService::BlockReason() const {
    std::string reason;
    TryGetBlockReason(reason);
    return reason;
}

// Later changes do not push the delay back, so steady activity cannot postpone a save forever.
void SaveRuntimeService::MarkDirty(float now) {
    isDirty_ = true;
    if (delayedSaveTime_ == NoDelayedSave) delayedSaveTime_ = now + saveDelay_;
}

void SaveRuntimeService::RequestImmediateSave() {
    isDirty_ = true;
    isImmediateSaveRequested_ = true;
}

bool SaveRuntimeService::CanSaveNow() const {
    return playerSaveService_ != nullptr && stateProvider_ != nullptr && stateProvider_->CanCaptureState() &&
           !IsSaveBlocked();
}

bool SaveRuntimeService::Tick(float now) {
    if (!CanSaveNow()) return false;
    // Both times must have passed. With a delay of 0.25, an interval of 30 and a start at 0, a
    // change at 10 is written at the first tick from 30 on, not at 10.25.
    const bool regularDue = isDirty_ && now >= delayedSaveTime_ && now >= nextAutoSaveTime_;
    return (isImmediateSaveRequested_ || regularDue) && SaveSnapshot(now);
}

bool SaveRuntimeService::SaveSnapshot(float now) {
    // The isSaving_ test stops a save from starting inside another.
    if (!CanSaveNow() || isSaving_ || now < retryNotBefore_) return false;

    // A participant that asks for a save while being captured only sets flags.
    struct SavingScope {
        bool& Flag;
        explicit SavingScope(bool& flag) : Flag(flag) { Flag = true; }
        ~SavingScope() { Flag = false; }
    } saving(isSaving_);

    std::string failure;
    try {
        // Capture comes before the write, and the flags are cleared after both succeed.
        stateProvider_->CaptureState(playerSaveService_->Data());
        playerSaveService_->Save();
        isDirty_ = false;
        isImmediateSaveRequested_ = false;
        reportedSaveFailure_ = false;
        retryNotBefore_ = 0;
        delayedSaveTime_ = NoDelayedSave;
        nextAutoSaveTime_ = now + autoSaveInterval_;
        return true;
    } catch (const std::exception& error) {
        failure = Engine::ShortTypeName(typeid(error)) + ": " + error.what();
    } catch (...) {
        failure = "unknown error";
    }

    // The retry is flagged as immediate, so it waits for retryNotBefore_ alone. With an interval
    // of 30, a failure at 100 is retried from 130; a shorter interval still waits at least one
    // second.
    isDirty_ = true;
    isImmediateSaveRequested_ = true;
    retryNotBefore_ = now + std::max(1.0f, autoSaveInterval_);
    // Logged once per run of failures; the next success allows a new report.
    if (!reportedSaveFailure_) {
        reportedSaveFailure_ = true;
        Engine::Log::Error("SaveRuntimeService: saving failed; retrying later. " + failure);
    }
    return false;
}

} // namespace Infrastructure::Services::Save
