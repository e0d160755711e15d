/*
 * Registers one game-over service under its own type and three interfaces, so game-over callers,
 * the initialise hook and the save system all reach the same state.
 */
#include "Runtime/GameOver/GameOverBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameOver/GameOverService.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::GameOver {

void BindGameOver(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    // Non-lazy, so the service exists even if nothing asks for it, and its Initialize can reopen
    // the lose window for a run already lost.
    container
        .Bind<GameOverService, IGameOverService, Engine::DI::IInitializable, Infrastructure::Services::Save::ISaveBlocker>()
        .To<GameOverService>()
        .AsSingle()
        .NonLazy();
}

} // namespace Runtime::GameOver
