#pragma once

#include "Infrastructure/Services/PlayerSaves/DeathRecoveryOutcome.h"

namespace Runtime::GameOver {

// The run's end, its second chance and its restart.
class IGameOverService {
public:
    virtual ~IGameOverService() = default;
    virtual bool IsGameOver() const = 0;
    virtual int DefeatDayIndex() const = 0;
    virtual void TriggerGameOver() = 0;
    virtual Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() = 0;
    virtual bool CanGiveSecondChance() const = 0;
    virtual bool TryGiveSecondChance() = 0;
    virtual void RestartRun() = 0;
};

} // namespace Runtime::GameOver
