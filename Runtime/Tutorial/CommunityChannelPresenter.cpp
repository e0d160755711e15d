/*
 * Checks in each LateUpdate whether the community window may open. The wave signal only sets a
 * flag, which CanPresent weighs together with the save and the current window, so an invitation
 * that cannot open yet is tried again in later frames.
 */
#include "Runtime/Tutorial/CommunityChannelPresenter.h"

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/UI/Windows/CommunityChannelWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::Tutorial {

using Enemy::Spawning::WaveLoopPhase;

void CommunityChannelPresenter::Construct(UI::Windows::IWindowsController* windows,
                                          Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                          Infrastructure::Services::GameSignals::IGameSignalBus* signals) {
    windows_ = windows;
    saves_ = saves;
    // Done before the null test, so a repeated Construct without a bus does not stay subscribed to
    // the old one.
    subscription_.Reset();
    if (!signals) return;
    subscription_ =
        signals->Subscribe<GameSignals::WaveCompletedSignal>([this](const GameSignals::WaveCompletedSignal& signal) {
            if (signal.WaveIndex >= TenthWaveIndex) completedInSession_ = true;
        });
}

bool CommunityChannelPresenter::CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                                           const UI::Windows::IWindow* current, bool completedInSession) {
    // CommunityPromptShown is only read here; opening the window does not set it in this class.
    if (!data || !data->RunState || data->RunState->CommunityPromptShown || data->RunState->IsGameOver) return false;
    if (!UI::Windows::GardenPromptWindow::IsHud(current)) return false;
    // Without saved wave state, the session flag alone decides.
    if (!data->WaveDirector || !data->WaveDirector->HasState) return completedInSession;
    const auto& waves = *data->WaveDirector;
    // Index 10 means the tenth wave is behind; at index 9 the phase tells whether it is over.
    if (waves.CurrentWaveIndex > TenthWaveIndex) return true;
    if (waves.CurrentWaveIndex == TenthWaveIndex) {
        const int phase = waves.Phase;
        return phase == static_cast<int>(WaveLoopPhase::PostWaveCleanup) ||
               phase == static_cast<int>(WaveLoopPhase::Completed) || completedInSession;
    }
    // The save still points to an earlier wave, but a completion signalled in this session counts.
    return completedInSession;
}

void CommunityChannelPresenter::LateUpdate() {
    if (!Window || !windows_ || !Window->CanOpen()) return;
    if (!CanPresent(saves_ ? &saves_->Data() : nullptr, windows_->CurrentWindow(), completedInSession_)) return;
    windows_->Open(static_cast<UI::Windows::IWindow*>(Window));
}

// The signal handler captures this, so it must not outlast the component.
void CommunityChannelPresenter::OnDestroy() { subscription_.Reset(); }

} // namespace Runtime::Tutorial
