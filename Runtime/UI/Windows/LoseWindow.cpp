#include "Runtime/UI/Windows/LoseWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/Telemetry/GameTelemetry.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MainWindow.h"

namespace Runtime::UI::Windows {

void LoseWindow::Construct(GameOver::IGameOverService& gameOverService,
                           Infrastructure::Services::Inputs::IPlayerControlLockService& controlLocks,
                           Infrastructure::Services::Inputs::ICursorLockService& cursorLock,
                           Environment::IGameClock& gameClock, IWindowsController& windows,
                           Engine::SceneManager* scenes) {
    gameOverService_ = &gameOverService;
    controlLocks_ = &controlLocks;
    cursorLock_ = &cursorLock;
    gameClock_ = &gameClock;
    windows_ = &windows;
    scenes_ = scenes;
}

void LoseWindow::Awake() {
    WindowBase::Awake();
    Unwire();
    if (RestartButton) clicks_.push_back(RestartButton->OnClick().Add([this] { Restart(); }));
    if (SecondChanceButton) clicks_.push_back(SecondChanceButton->OnClick().Add([this] { SecondChance(); }));
}

void LoseWindow::Unwire() { clicks_.clear(); }

void LoseWindow::Open() {
    WindowBase::Open();
    scopes_.TakeModal(gameClock_, this, controlLocks_, cursorLock_);
    if (!rewardBusy_ && RewardStatus) RewardStatus->SetText(std::string());
    RefreshButtons();
}

void LoseWindow::Close() {
    WindowBase::Close();
    scopes_.ReleaseModal();
}

void LoseWindow::OnDisable() { scopes_.ReleaseModal(); }

void LoseWindow::OnDestroy() {
    scopes_.ReleaseModal();
    Unwire();
}

void LoseWindow::RefreshButtons() {
    if (RestartButton) RestartButton->SetInteractable(!rewardBusy_);
    if (SecondChanceButton) SecondChanceButton->SetInteractable(!rewardBusy_);
}

void LoseWindow::Restart() {
    if (rewardBusy_ || !gameOverService_) return;
    gameOverService_->RestartRun();
    scopes_.ReleaseModal();
    const Engine::Scene* active = scenes_ ? scenes_->ActiveScene() : nullptr;
    if (!active) return;
    const std::string name = active->Name();
    // Outside a frame the load replaces the scene at once, this window with it: touch nothing after.
    const bool loaded = active->BuildIndex() >= 0 ? scenes_->LoadScene(active->BuildIndex())
                                                   : scenes_->LoadScene(active->Name());
    if (!loaded) {
        // The window stays as it was so the player is never left in a broken run.
        Engine::Log::Error("[LoseWindow] Could not reload the scene '" + name + "'.");
        scopes_.TakeModal(gameClock_, this, controlLocks_, cursorLock_);
    }
}

void LoseWindow::SecondChance() {
    if (rewardBusy_ || !gameOverService_ || !gameOverService_->CanGiveSecondChance()) return;
    rewardBusy_ = true;
    RefreshButtons();
    if (RewardStatus) RewardStatus->SetText("Загрузка рекламы…");
    // No advert can be shown in this build: the chance is granted as a fallback.
    rewardBusy_ = false;
    GiveUnavailableAdChance("request_unavailable");
    if (!gameOverService_->IsGameOver() && windows_) windows_->Open<MainWindow>();
    RefreshButtons();
}

void LoseWindow::GiveUnavailableAdChance(const std::string& reason) {
    if (!gameOverService_ || !gameOverService_->CanGiveSecondChance()) return;
    if (!gameOverService_->TryGiveSecondChance()) return;
    Telemetry::GameTelemetry::Track("second_chance_fallback",
                                    {Telemetry::TelemetryParameter("reason", reason),
                                     Telemetry::TelemetryParameter("coins", SecondChanceCoins)});
}

} // namespace Runtime::UI::Windows
