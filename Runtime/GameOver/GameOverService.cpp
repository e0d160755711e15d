#include "Runtime/GameOver/GameOverService.h"

#include <exception>

#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Infrastructure/Services/PlayerSaves/IDeathRecoveryCheckpointService.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Audio/Core/GameAudio.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameOver/IGameOverWindow.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::GameOver {

namespace PlayerSaves = Infrastructure::Services::PlayerSaves;
using Telemetry::GameTelemetry;

namespace {

template <class T> T& Required(T* value, const char* name) { return Engine::RequireNotNull(value, name); }

// Runs a step that must not stop the ones after it.
template <class Step> void Guarded(const char* what, Step step) {
    try {
        step();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, what);
    }
}

} // namespace

GameOverService::GameOverService(PlayerSaves::IPlayerSaveService* playerSaveService,
                                 PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery,
                                 Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                 Environment::GameCalendar* gameCalendar,
                                 UI::Windows::IWindowsController* windowsController, ISecondChanceWaves* waves,
                                 Shop::WalletService* wallet, Doors::Door* door)
    : playerSaveService_(Required(playerSaveService, "playerSaveService")),
      deathRecovery_(Required(deathRecovery, "deathRecovery")),
      saveRequests_(Required(saveRequests, "saveRequests")),
      gameCalendar_(Required(gameCalendar, "gameCalendar")),
      windowsController_(Required(windowsController, "windowsController")), waves_(waves), wallet_(wallet),
      door_(door) {}

void GameOverService::Initialize() {
    if (IsGameOver()) OpenLoseWindow();
}

bool GameOverService::IsGameOver() const {
    const auto& runState = playerSaveService_.Data().RunState;
    return runState && runState->IsGameOver;
}

int GameOverService::DefeatDayIndex() const {
    const auto& runState = playerSaveService_.Data().RunState;
    return runState ? runState->DefeatDayIndex : 0;
}

void GameOverService::TriggerGameOver() {
    // The run this service belonged to was thrown away for a new one, and the scene is
    // about to reload: a late door contact of the old scene must not end the fresh run.
    if (runRestarted_) return;
    if (!IsGameOver()) {
        Audio::GameAudio::Play("game_lose", glm::vec3(0.0f), 1.0f);
        PlayerSaves::PlayerSaveData& tree = playerSaveService_.Data();
        if (!tree.RunState) tree.RunState.emplace();
        tree.RunState->IsGameOver = true;
        tree.RunState->DefeatDayIndex = std::max(1, gameCalendar_.DayIndex());
        GameTelemetry::Track("game_over", {{"day", tree.RunState->DefeatDayIndex}});
        // Written before the window opens, so a game killed on the lose window comes back to it.
        Guarded("GameOverService: writing the save at game over", [&] { playerSaveService_.Save(); });
        Guarded("GameOverService: requesting a save at game over", [&] { saveRequests_.RequestImmediate(); });
    }
    OpenLoseWindow();
}

void GameOverService::OpenLoseWindow() { windowsController_.Open<IGameOverWindow>(); }

PlayerSaves::DeathRecoveryOutcome GameOverService::RecoverOrStartNew() {
    const int defeatDay = DefeatDayIndex();
    const int day = defeatDay >= 1 ? defeatDay : std::max(1, gameCalendar_.DayIndex());
    return deathRecovery_.RecoverOrStartNew(day);
}

bool GameOverService::CanGiveSecondChance() const {
    // Everything that could refuse is asked here, before anything changes.
    return IsGameOver() && !isSaveBlocked_ && waves_ && waves_->CanCompleteForSecondChance() && wallet_ &&
           wallet_->CanAdd(SecondChanceCoins);
}

bool GameOverService::TryGiveSecondChance() {
    if (!CanGiveSecondChance()) return false;
    isSaveBlocked_ = true;
    // Cleared however this ends.
    struct Unblock {
        bool& flag;
        ~Unblock() { flag = false; }
    } unblock{isSaveBlocked_};

    const int waveIndex = waves_->CurrentWaveIndex();
    if (!waves_->CompleteForSecondChance()) return false;

    // The wave is over now: the rest always runs, so the run is never left half restored.
    if (Doors::Door* door = door_.GetLive()) {
        Guarded("GameOverService: restoring the house door", [&] { door->RestoreAfterSecondChance(); });
    }
    Guarded("GameOverService: paying the second chance", [&] { wallet_->Add(SecondChanceCoins); });
    PlayerSaves::PlayerSaveData& tree = playerSaveService_.Data();
    if (!tree.RunState) tree.RunState.emplace();
    tree.RunState->IsGameOver = false;
    tree.RunState->DefeatDayIndex = 0;

    isSaveBlocked_ = false;
    Guarded("GameOverService: requesting a save after the second chance", [&] { saveRequests_.RequestImmediate(); });
    GameTelemetry::Track("second_chance_granted", {{"wave", waveIndex + 1}, {"coins", SecondChanceCoins}});
    return true;
}

void GameOverService::RestartRun() {
    // Stays set: no autosave until the reload builds a new service.
    isSaveBlocked_ = true;
    runRestarted_ = true;
    // Old checkpoints left behind must not keep the lost save from being reset.
    Guarded("GameOverService: clearing the morning checkpoints", [&] { deathRecovery_.Clear(); });
    playerSaveService_.ResetSave();
    GameTelemetry::Track("run_restarted");
}

} // namespace Runtime::GameOver
