#pragma once
#include <limits>
#include <string>
#include <vector>

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Infrastructure/Services/Save/ISaveGameStateProvider.h"

namespace Infrastructure::Services::Save {

// The autosave scheduler the save coordinator owns and ticks. Regular requests mark the
// state dirty and are written no sooner than the delay after the first change and at most
// once per interval; immediate requests are written at the next tick; blockers veto
// saving; a failed save is retried after a pause and logged once per run of failures.
// Times are the engine's scaled game time in seconds, passed in by the caller.
class SaveRuntimeService {
public:
    // A missing save service or state provider disables saving.
    SaveRuntimeService(PlayerSaves::IPlayerSaveService* playerSaveService, ISaveGameStateProvider* stateProvider,
                       float autoSaveInterval, float saveDelay, std::vector<ISaveBlocker*> saveBlockers, float now);

    // Interval at least 0.1 s, delay at least 0; the timers stay as they are.
    void Configure(float autoSaveInterval, float saveDelay);
    void ResetTimer(float now);

    bool HasPendingSave() const { return isDirty_ || isImmediateSaveRequested_; }
    bool IsSaveBlocked() const;
    std::string BlockReason() const;
    // The first blocking blocker's reason, or its class name when it gives none.
    bool TryGetBlockReason(std::string& reason) const;

    void MarkDirty(float now);
    void RequestImmediateSave();
    // True when it wrote the file.
    bool Tick(float now);
    bool CanSaveNow() const;
    // Captures the scene into the tree and writes it; true when the write succeeded.
    bool SaveSnapshot(float now);

    float AutoSaveInterval() const { return autoSaveInterval_; }
    float SaveDelay() const { return saveDelay_; }

private:
    static constexpr float NoDelayedSave = std::numeric_limits<float>::infinity();

    PlayerSaves::IPlayerSaveService* playerSaveService_;
    ISaveGameStateProvider* stateProvider_;
    std::vector<ISaveBlocker*> saveBlockers_;
    float autoSaveInterval_ = 0.1f;
    float saveDelay_ = 0;
    float nextAutoSaveTime_ = 0;
    float delayedSaveTime_ = NoDelayedSave;
    bool isDirty_ = false;
    bool isImmediateSaveRequested_ = false;
    float retryNotBefore_ = 0;
    bool reportedSaveFailure_ = false;
    bool isSaving_ = false;
};

} // namespace Infrastructure::Services::Save
