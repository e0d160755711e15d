#pragma once
#include "Infrastructure/Services/PlayerSaves/DeathRecoveryOutcome.h"

namespace Runtime::GameOver {

// The end of a run and the ways back from it. The state lives in the save's run state.
class IGameOverService {
public:
    virtual ~IGameOverService() = default;
    virtual bool IsGameOver() const = 0;
    // The calendar day of the defeat; 0 when there is none.
    virtual int DefeatDayIndex() const = 0;
    // Ends the run once and opens the lose window every time.
    virtual void TriggerGameOver() = 0;
    // Rolls the lost run back through the morning checkpoints.
    virtual Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() = 0;
    virtual bool CanGiveSecondChance() const = 0;
    // Completes the wave, restores the house door, pays the coins and clears the defeat.
    virtual bool TryGiveSecondChance() = 0;
    // Deletes the checkpoints and resets the save; the caller reloads the scene.
    virtual void RestartRun() = 0;
};

} // namespace Runtime::GameOver
