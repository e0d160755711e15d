#include "Runtime/GameOver/GameOverService.h"

#include "Engine/Core/Errors.h"

namespace Runtime::GameOver {

GameOverService::GameOverService(Infrastructure::Services::PlayerSaves::IPlayerSaveService* playerSaveService,
                                 Infrastructure::Services::PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery,
                                 Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                 Environment::GameCalendar* gameCalendar,
                                 UI::Windows::IWindowsController* windowsController, ISecondChanceWaves* waves,
                                 Shop::WalletService* wallet, Doors::Door* door)
    : playerSaveService_(playerSaveService ? *playerSaveService : throw Engine::ArgumentNullError("playerSaveService")),
      deathRecovery_(deathRecovery ? *deathRecovery : throw Engine::ArgumentNullError("deathRecovery")),
      saveRequests_(saveRequests ? *saveRequests : throw Engine::ArgumentNullError("saveRequests")),
      gameCalendar_(gameCalendar ? *gameCalendar : throw Engine::ArgumentNullError("gameCalendar")),
      windowsController_(windowsController ? *windowsController : throw Engine::ArgumentNullError("windowsController")),
      waves_(waves), wallet_(wallet), door_(door) {}

void GameOverService::Initialize() {}
bool GameOverService::IsGameOver() const { return false; }
int GameOverService::DefeatDayIndex() const { return 0; }
void GameOverService::TriggerGameOver() {}
Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome GameOverService::RecoverOrStartNew() {
    return Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome::StartedNewGame;
}
bool GameOverService::CanGiveSecondChance() const { return false; }
bool GameOverService::TryGiveSecondChance() { return false; }
void GameOverService::RestartRun() {}
void GameOverService::OpenLoseWindow() {}

} // namespace Runtime::GameOver
