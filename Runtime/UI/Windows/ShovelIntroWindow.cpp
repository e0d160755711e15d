/*
 * Opens the shovel prompt through the window controller when the saved run calls for it, and
 * acknowledges it when the player continues. CanPresent holds the conditions on the save and the
 * current window, and TryPresent adds those of this window. Once ShovelIntroAcknowledged is set,
 * CanPresent refuses.
 */
#include "Runtime/UI/Windows/ShovelIntroWindow.h"

#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::UI::Windows {

void ShovelIntroWindow::Construct(IWindowsController* windows,
                                  Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                  Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                  Environment::IGameClock* clock,
                                  Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                  Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    Bind(windows, saves, saveRequests, clock, controls, cursor);
}

bool ShovelIntroWindow::CanPresent(const Infrastructure::Services::PlayerSaves::PlayerSaveData* data,
                                   const IWindow* current) {
    // Without save data or a run there is nothing to introduce, and the dereference below needs
    // both.
    if (!data || !data->RunState) return false;
    const auto& state = *data->RunState;
    return state.ShovelClaimed && !state.ShovelIntroAcknowledged && !state.IsGameOver && IsHud(current);
}

bool ShovelIntroWindow::TryPresent() {
    // The null checks come first because the later conditions call through both pointers.
    if (!windows_ || !saves_ || !CanOpen() || !CanPresent(&saves_->Data(), windows_->CurrentWindow())) return false;
    windows_->Open(static_cast<IWindow*>(this));
    // Asks the window itself, so an opening that did not take effect reports false.
    return IsOpen();
}

void ShovelIntroWindow::Wire() {
    Click(ContinueButton, [this] { Continue(); });
}

// Null means that nothing is missing.
const char* ShovelIntroWindow::MissingCloseButton() const { return ContinueButton ? nullptr : "ContinueButton"; }

void ShovelIntroWindow::SetInputReady(bool ready) {
    if (ContinueButton) ContinueButton->SetInteractable(ready);
}

void ShovelIntroWindow::Continue() {
    // Continue is public, so it repeats the button's own check: a direct call while the button is
    // disabled does nothing.
    if (!AcceptsInput() || !ContinueButton || !ContinueButton->Interactable()) return;
    Acknowledge(&Infrastructure::Services::PlayerSaves::RunStateSaveData::ShovelIntroAcknowledged);
}

} // namespace Runtime::UI::Windows
