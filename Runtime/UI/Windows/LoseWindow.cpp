/*
 * Offers two ways out of a lost run: restarting it, or continuing with a second chance tied to an
 * advert. A restart resets the run through the game over service and then reloads the active
 * scene; reloadPending_ remembers a reset whose reload is still owed. A second chance sets
 * rewardBusy_, which blocks both buttons until the advert closes or the request is turned down.
 * After that the game over state decides whether the main window opens or this one stays. The
 * modal scopes are held while the window is open and released before a reload.
 */
#include "Runtime/UI/Windows/LoseWindow.h"

#include "Engine/Core/Log.h"
#include "Engine/Scene/Object.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/AnalyticsIntegration/AdsRuntime.h"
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
    // Clears old subscriptions first, so a second Awake does not make each click act twice.
    Unwire();
    if (RestartButton) clicks_.push_back(RestartButton->OnClick().Add([this] { Restart(); }));
    if (SecondChanceButton) clicks_.push_back(SecondChanceButton->OnClick().Add([this] { SecondChance(); }));
}

void LoseWindow::Unwire() { clicks_.clear(); }

void LoseWindow::Open() {
    WindowBase::Open();
    scopes_.TakeModal(gameClock_, this, controlLocks_, cursorLock_);
    // If the window opens again while an advert request is still running, its loading text stays.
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
    // The run was already reset by an earlier click, so only the reload is repeated and RestartRun
    // is not called a second time.
    if (reloadPending_) {
        ReloadScene();
        return;
    }
    // Checked before the reset, because RestartRun cannot be taken back from here.
    const Engine::Scene* active = scenes_ ? scenes_->ActiveScene() : nullptr;
    if (!active || !scenes_->IsRegistered(active->Name())) {
        // Nothing is reset when the reload cannot happen: the lost run stays as it was.
        Engine::Log::Error("[LoseWindow] A restart needs a scene that can be reloaded; '" +
                           (active ? active->Name() : std::string()) + "' cannot be.");
        return;
    }
    try {
        gameOverService_->RestartRun();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, "[LoseWindow] Restarting the run");
        // reloadPending_ is still false at this point, so the next click goes through the whole
        // restart again.
        return;
    }
    // Set before the call, since a successful reload may destroy this window and no member may be
    // written afterwards.
    reloadPending_ = true;
    ReloadScene();
}

bool LoseWindow::ReloadScene() {
    const Engine::Scene* active = scenes_ ? scenes_->ActiveScene() : nullptr;
    // Copied while the scene still exists; the name is also needed for the error message after a
    // failed load.
    const std::string name = active ? active->Name() : std::string();
    // Zero or more loads by build index; -1 falls back to loading by name.
    const int buildIndex = active ? active->BuildIndex() : -1;
    // Released before the load, since the window may be gone once it returns.
    scopes_.ReleaseModal();
    // Outside a frame the load replaces the scene at once, this window with it: touch nothing after.
    if (scenes_ && !name.empty() && (buildIndex >= 0 ? scenes_->LoadScene(buildIndex) : scenes_->LoadScene(name))) {
        return true;
    }
    // The save is already reset, so the lost run must not resume: the window stays, modal,
    // and the next restart tries the reload again.
    Engine::Log::Error("[LoseWindow] The restart could not reload the scene '" + name + "'; the window stays open.");
    // Takes back the scopes released above, but only for an open window, as a closed one must not
    // hold the game paused.
    if (IsOpen()) scopes_.TakeModal(gameClock_, this, controlLocks_, cursorLock_);
    return false;
}

void LoseWindow::SecondChance() {
    // After a reset whose reload failed there is no lost run left to continue, so reloadPending_
    // refuses here too.
    if (rewardBusy_ || reloadPending_ || !gameOverService_ || !gameOverService_->CanGiveSecondChance()) return;
    // Set before the request goes out, so a callback that clears it is not overwritten by a late
    // assignment.
    rewardBusy_ = true;
    RefreshButtons();
    if (RewardStatus) RewardStatus->SetText(LoadingText);

    // Stays false when there is no ads runtime, so that case shares the fallback of a refused
    // request.
    bool accepted = false;
    if (auto* ads = AnalyticsIntegration::AdsRuntime::Instance()) {
        // The advert may end after this window is gone (a scene change): each callback checks.
        const Engine::WeakRef<LoseWindow> self(this);
        // Of the three callbacks only the closing one clears rewardBusy_ and enables the buttons
        // again, so they stay disabled until it arrives. Earning the reward and finding no advert
        // merely try to grant the chance.
        accepted = ads->RequestSecondChance(
            [self] {
                if (LoseWindow* window = self.GetLive()) window->OnRewardEarned();
            },
            [self](bool) {
                if (LoseWindow* window = self.GetLive()) window->OnRewardClosed();
            },
            [self] {
                if (LoseWindow* window = self.GetLive()) window->GiveUnavailableAdChance("ad_unavailable");
            });
    }
    // From here the callbacks carry on; the window stays open and busy meanwhile.
    if (accepted) return;

    rewardBusy_ = false;
    // The player gets the chance without an advert. It must come before the game over test below,
    // which opens the main window only if the run really continues.
    GiveUnavailableAdChance("request_unavailable");
    if (!gameOverService_->IsGameOver() && windows_) windows_->Open<MainWindow>();
    RefreshButtons();
}

// Leaves the busy flag and the windows alone; OnRewardClosed reads the result from the game over
// state.
void LoseWindow::OnRewardEarned() {
    if (!gameOverService_) return;
    if (!gameOverService_->TryGiveSecondChance()) {
        // The player watched the advert and got nothing: the failure text follows on close.
        Engine::Log::Error("[LoseWindow] The advert's reward was earned but the second chance was refused.");
    }
}

void LoseWindow::OnRewardClosed() {
    rewardBusy_ = false;
    // The advert's own result flag is dropped by the caller. What counts is whether the run goes
    // on, so a chance granted by the unavailable callback also leads back to the main window.
    if (gameOverService_ && !gameOverService_->IsGameOver()) {
        if (windows_) windows_->Open<MainWindow>();
    } else if (RewardStatus) {
        RewardStatus->SetText(NotRewardedText);
    }
    RefreshButtons();
}

void LoseWindow::GiveUnavailableAdChance(const std::string& reason) {
    // Asked again because the unavailable callback may come long after SecondChance made the same
    // test.
    if (!gameOverService_ || !gameOverService_->CanGiveSecondChance()) return;
    if (!gameOverService_->TryGiveSecondChance()) return;
    // Tracked only once the chance is granted, with the reason telling a refused request from an
    // advert that was unavailable.
    Telemetry::GameTelemetry::Track("second_chance_fallback",
                                    {Telemetry::TelemetryParameter("reason", reason),
                                     Telemetry::TelemetryParameter("coins", SecondChanceCoins)});
}

} // namespace Runtime::UI::Windows
