#pragma once
#include <string>

#include "Engine/DI/Hooks.h"
#include "Engine/DI/Inject.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Door/Door.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Runtime/GameOver/IGameOverService.h"

namespace Infrastructure::Services::PlayerSaves {
class IDeathRecoveryCheckpointService;
class IPlayerSaveService;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::Shop { class WalletService; }
namespace Runtime::UI::Windows { class IWindowsController; }

namespace Runtime::GameOver {

class ISecondChanceWaves;

// Records the defeat in the save's run state, writes the file at once and opens the lose
// window; gives the second chance and prepares a restart. It keeps no game-over flag of
// its own, so a game loaded after a defeat opens the lose window again.
class GameOverService final : public IGameOverService,
                              public Engine::DI::IInitializable,
                              public Infrastructure::Services::Save::ISaveBlocker {
public:
    static constexpr int SecondChanceCoins = 400;
    static constexpr const char* BlockReason = "Applying second chance or restarting the run";

    using Inject = Engine::DI::Inject<Infrastructure::Services::PlayerSaves::IPlayerSaveService*,
                                      Infrastructure::Services::PlayerSaves::IDeathRecoveryCheckpointService*,
                                      Infrastructure::Services::Save::ISaveRequestService*,
                                      Environment::GameCalendar*, UI::Windows::IWindowsController*,
                                      ISecondChanceWaves*, Shop::WalletService*, Doors::Door*>;
    // The first five are required (argument-null naming the first missing one).
    GameOverService(Infrastructure::Services::PlayerSaves::IPlayerSaveService* playerSaveService,
                    Infrastructure::Services::PlayerSaves::IDeathRecoveryCheckpointService* deathRecovery,
                    Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                    Environment::GameCalendar* gameCalendar, UI::Windows::IWindowsController* windowsController,
                    ISecondChanceWaves* waves = nullptr, Shop::WalletService* wallet = nullptr,
                    Doors::Door* door = nullptr);

    // Opens the lose window when the loaded run is over.
    void Initialize() override;

    bool IsGameOver() const override;
    int DefeatDayIndex() const override;
    void TriggerGameOver() override;
    Infrastructure::Services::PlayerSaves::DeathRecoveryOutcome RecoverOrStartNew() override;
    bool CanGiveSecondChance() const override;
    bool TryGiveSecondChance() override;
    void RestartRun() override;

    bool IsSaveBlocked() const override { return isSaveBlocked_; }
    std::string SaveBlockReason() const override { return isSaveBlocked_ ? BlockReason : ""; }

private:
    void OpenLoseWindow();

    Infrastructure::Services::PlayerSaves::IPlayerSaveService& playerSaveService_;
    Infrastructure::Services::PlayerSaves::IDeathRecoveryCheckpointService& deathRecovery_;
    Infrastructure::Services::Save::ISaveRequestService& saveRequests_;
    Environment::GameCalendar& gameCalendar_;
    UI::Windows::IWindowsController& windowsController_;
    ISecondChanceWaves* waves_;
    Shop::WalletService* wallet_;
    Engine::WeakRef<Doors::Door> door_;
    bool isSaveBlocked_ = false;
    // Set by RestartRun for good: this service's run is over and gone.
    bool runRestarted_ = false;
};

} // namespace Runtime::GameOver
