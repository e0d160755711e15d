#pragma once
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryOutcome.h"
#include "Infrastructure/Services/PlayerSaves/PlayerSaveData.h"

namespace Infrastructure::Services::PlayerSaves {

// One checkpoint file per game morning, and a roll-back of a lost run by three days.
class IDeathRecoveryCheckpointService {
public:
    virtual ~IDeathRecoveryCheckpointService() = default;

    virtual int RollbackDays() const = 0;
    virtual bool HasCheckpoint(int dayIndex) const = 0;
    // True only when the day's file was written; never throws for file or validation errors.
    virtual bool TrySaveMorningCheckpoint(const PlayerSaveData& snapshot, int dayIndex) = 0;
    virtual DeathRecoveryOutcome RecoverOrStartNew(int currentDayIndex) = 0;
    // Deletes the checkpoint folder with everything in it.
    virtual void Clear() = 0;
};

} // namespace Infrastructure::Services::PlayerSaves
