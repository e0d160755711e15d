/*
 * Wires one continue button to a prompt whose opening, input gate and modal handling come from the
 * base class. Pressing it once the opening has ended records the acknowledgement in the save's run
 * state and returns to the HUD window.
 */
#include "Runtime/UI/Windows/GardenGoalWindow.h"

#include "Engine/UI/Controls/Button.h"
#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"

namespace Runtime::UI::Windows {

void GardenGoalWindow::Construct(IWindowsController* windows,
                                 Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                                 Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                 Environment::IGameClock* clock,
                                 Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                 Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    Bind(windows, saves, saveRequests, clock, controls, cursor);
}

void GardenGoalWindow::Wire() {
    Click(ContinueButton, [this] { Continue(); });
}

const char* GardenGoalWindow::MissingCloseButton() const { return ContinueButton ? nullptr : "ContinueButton"; }

// Replaces the base version without calling it, so readiness is put on the button and the canvas
// group's interactable flag is left alone.
void GardenGoalWindow::SetInputReady(bool ready) {
    if (ContinueButton) ContinueButton->SetInteractable(ready);
}

void GardenGoalWindow::Continue() {
    // Continue is public, so it checks the gate itself and does not rely on a click having passed
    // it.
    if (!AcceptsInput() || !ContinueButton || !ContinueButton->Interactable()) return;
    Acknowledge(&Infrastructure::Services::PlayerSaves::RunStateSaveData::GardenGoalAcknowledged);
}

} // namespace Runtime::UI::Windows
