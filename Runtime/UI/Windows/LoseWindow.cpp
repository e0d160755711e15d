#include "Runtime/UI/Windows/LoseWindow.h"

#include <string>

#include "Engine/DI/Container.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/Inputs/ICursorLockService.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Environment/SimulationPause.h"
#include "Runtime/GameOver/IGameOverService.h"

namespace Runtime::UI::Windows {

namespace Inputs = Infrastructure::Services::Inputs;

void LoseWindow::OnInject(Engine::DI::Container& container) { container.Call(*this, &LoseWindow::Construct); }

void LoseWindow::Construct(GameOver::IGameOverService* gameOver, Environment::IGameClock* clock,
                           Inputs::IPlayerControlLockService* controlLocks, Inputs::ICursorLockService* cursorLock) {
    gameOver_ = gameOver;
    clock_ = clock;
    controlLocks_ = controlLocks;
    cursorLock_ = cursorLock;
}

void LoseWindow::Awake() {
    if (RestartButton) restartClick_ = RestartButton->OnClick().Add([this] { Restart(); });
    if (SecondChanceButton) {
        secondChanceRef_ = SecondChanceButton;
        secondChanceClick_ = SecondChanceButton->OnClick().Add([this] { TakeSecondChance(); });
    }
}

void LoseWindow::OnDestroy() {
    restartClick_.Reset();
    secondChanceClick_.Reset();
    WindowBase::OnDestroy();
    Release();
}

void LoseWindow::OnOpened() {
    if (clock_ && !pause_) pause_ = Environment::SimulationPause::Acquire(clock_, this);
    if (controlLocks_ && !controlLock_) controlLock_ = controlLocks_->Lock(Inputs::PlayerControlLockFlags::Gameplay);
    if (cursorLock_ && !cursorScope_) cursorScope_ = cursorLock_->UnlockCursorForUi();
    if (auto* button = secondChanceRef_.GetLive()) button->SetInteractable(gameOver_ && gameOver_->CanGiveSecondChance());
}

void LoseWindow::OnClosed() { Release(); }

void LoseWindow::Release() {
    for (Engine::Lease* lease : {&pause_, &controlLock_, &cursorScope_}) {
        if (*lease) (*lease)->Dispose();
        lease->reset();
    }
}

void LoseWindow::Restart() {
    if (!gameOver_) return;
    gameOver_->RestartRun();
    Engine::Scene* scene = GetGameObject().GetScene();
    if (!scene) return;
    // Copied: outside a frame the load replaces this scene, and this window with it, at once.
    const std::string name = scene->Name();
    scene->Manager().LoadScene(name);
}

void LoseWindow::TakeSecondChance() {
    if (!gameOver_ || !gameOver_->TryGiveSecondChance()) return;
    Close();
}

} // namespace Runtime::UI::Windows
