/*
 * Shows the update offer and passes button presses to callbacks supplied from outside. Configure
 * chooses the form and stores the callbacks, and belongs before Open so that the window appears
 * with the right texts. SetBusy and ShowError then change the message and the usable buttons of
 * the same form. Open takes the modal scopes, and closing, disabling or destroying the window
 * gives them back through Release.
 */
#include "Runtime/UI/Windows/GardenUpdateWindow.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"

namespace Runtime::UI::Windows {

void GardenUpdateWindow::Construct(Environment::IGameClock* clock,
                                   Infrastructure::Services::Inputs::IPlayerControlLockService* controls,
                                   Infrastructure::Services::Inputs::ICursorLockService* cursor) {
    clock_ = clock;
    controls_ = controls;
    cursor_ = cursor;
}

void GardenUpdateWindow::Awake() {
    WindowBase::Awake();
    // Dropping earlier subscriptions keeps a repeated Awake from making one click call the
    // callback twice.
    clicks_.clear();
    if (AcceptButton) clicks_.push_back(AcceptButton->OnClick().Add([this] { Press(AcceptButton, accept_); }));
    if (LaterButton) clicks_.push_back(LaterButton->OnClick().Add([this] { Press(LaterButton, later_); }));
}

void GardenUpdateWindow::Press(Engine::UI::Button* button, const std::function<void()>& callback) const {
    // An unconfigured window has empty callbacks; calling an empty std::function would throw, so
    // such a press is ignored.
    if (!IsOpen() || !button || !button->Interactable() || !callback) return;
    // The callback may configure this window again; it runs on a copy.
    const std::function<void()> run = callback;
    run();
}

void GardenUpdateWindow::Open() {
    WindowBase::Open();
    GetRoot().GetTransform().SetAsLastSibling();
    scopes_.TakeModal(clock_, this, controls_, cursor_);
}

void GardenUpdateWindow::Close() {
    WindowBase::Close();
    Release();
}

void GardenUpdateWindow::OnDisable() { Release(); }

void GardenUpdateWindow::OnDestroy() {
    Release();
    clicks_.clear();
}

// Reached from Close, OnDisable and OnDestroy, so it can run several times for one opening.
void GardenUpdateWindow::Release() { scopes_.ReleaseModal(); }

void GardenUpdateWindow::Configure(bool ready, std::function<void()> onAccept, std::function<void()> onLater) {
    isInstallPrompt_ = ready;
    accept_ = std::move(onAccept);
    later_ = std::move(onLater);
    if (Title) Title->SetText(ready ? ReadyTitle : AvailableTitle);
    if (Message) Message->SetText(ready ? ReadyMessage : AvailableMessage);
    if (AcceptLabel) AcceptLabel->SetText(ready ? ReadyAccept : AvailableAccept);
    // An earlier ShowError or SetBusy may have left the buttons disabled.
    if (AcceptButton) AcceptButton->SetInteractable(true);
    if (LaterButton) LaterButton->SetInteractable(true);
}

void GardenUpdateWindow::ShowError(const std::string& message) {
    if (Message) Message->SetText(message);
    // Accept stays disabled until the next Configure, so a failed attempt is not repeated from the
    // same prompt.
    if (AcceptButton) AcceptButton->SetInteractable(false);
    if (LaterButton) LaterButton->SetInteractable(true);
}

// With both buttons off the player cannot leave by them; ShowError or Configure ends this state.
void GardenUpdateWindow::SetBusy() {
    if (AcceptButton) AcceptButton->SetInteractable(false);
    if (LaterButton) LaterButton->SetInteractable(false);
    if (Message) Message->SetText(BusyMessage);
}

} // namespace Runtime::UI::Windows
