#include "Runtime/UI/Windows/LoseWindow.h"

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
    const std::weak_ptr<void> alive = AliveToken();
    if (RestartButton) {
        restartRef_ = RestartButton;
        restartToken_ = RestartButton->OnClick().Add([this, alive] {
            if (!alive.expired()) Restart();
        });
    }
    if (SecondChanceButton) {
        secondChanceRef_ = SecondChanceButton;
        secondChanceToken_ = SecondChanceButton->OnClick().Add([this, alive] {
            if (!alive.expired()) TakeSecondChance();
        });
    }
}

void LoseWindow::OnDestroy() {
    if (auto* button = restartRef_.Get()) button->OnClick().Remove(restartToken_);
    if (auto* button = secondChanceRef_.Get()) button->OnClick().Remove(secondChanceToken_);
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
    scene->Manager().LoadScene(scene->Name());
}

void LoseWindow::TakeSecondChance() {
    if (!gameOver_ || !gameOver_->TryGiveSecondChance()) return;
    Close();
}

} // namespace Runtime::UI::Windows
