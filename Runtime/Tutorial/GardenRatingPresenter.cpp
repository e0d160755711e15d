/*
 * Polls in LateUpdate and asks for the rating window once the saved run's flags and the current
 * window allow it; the request repeats on later frames until CanOpen or CanPresent turns false.
 */
#include "Runtime/Tutorial/GardenRatingPresenter.h"

#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Runtime/UI/Windows/GardenRatingWindow.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::Tutorial {

void GardenRatingPresenter::Construct(UI::Windows::IWindowsController* windows,
                                      Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves) {
    windows_ = windows;
    saves_ = saves;
}

bool GardenRatingPresenter::CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                                       const UI::Windows::IWindow* current) {
    // Unlike in GardenGoalPresenter, a missing run refuses, since the shovel flags live in it.
    if (!data || !data->RunState) return false;
    const auto& state = *data->RunState;
    // With the shovel claimed but its introduction unacknowledged the result is false, whatever
    // the window.
    return state.ShovelClaimed && state.ShovelIntroAcknowledged && !state.RatingPromptShown && !state.IsGameOver &&
           UI::Windows::GardenPromptWindow::IsHud(current);
}

void GardenRatingPresenter::LateUpdate() {
    if (!Window || !windows_ || !Window->CanOpen()) return;
    if (!CanPresent(saves_ ? &saves_->Data() : nullptr, windows_->CurrentWindow())) return;
    windows_->Open(static_cast<UI::Windows::IWindow*>(Window));
}

} // namespace Runtime::Tutorial
