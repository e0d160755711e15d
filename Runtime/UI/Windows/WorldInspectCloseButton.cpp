/*
 * Lends one close button to the view being inspected. Show stores that view's action and activates
 * the root, a click runs the action, and Hide with the same action clears it and deactivates the
 * root.
 */
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"

namespace Runtime::UI::Windows {

void WorldInspectCloseButton::Awake() {
    if (!root) root = &GetGameObject();
    if (!closeButton.Get()) closeButton = GetGameObject().GetComponentInChildren<Engine::UI::Button>(true);
    Wire();
    root->SetActive(false);
}

void WorldInspectCloseButton::Wire() {
    Engine::UI::Button* button = closeButton.Get();
    if (!button) return;
    click_ = button->OnClick().Add([this] { CloseCurrent(); });
}

void WorldInspectCloseButton::OnDestroy() { click_.Reset(); }

void WorldInspectCloseButton::Show(WorldInspectCloseAction closeAction) {
    // A later Show replaces the earlier view's action without running it.
    currentCloseAction_ = std::move(closeAction);
    (root ? *root : GetGameObject()).SetActive(true);
}

void WorldInspectCloseButton::Hide(const WorldInspectCloseAction& closeAction) {
    // A view that hides late, after another has called Show, must not take the button away from
    // the newer one.
    if (!currentCloseAction_ || !currentCloseAction_->SameAs(closeAction)) return;
    currentCloseAction_.reset();
    (root ? *root : GetGameObject()).SetActive(false);
}

void WorldInspectCloseButton::CloseCurrent() {
    if (!currentCloseAction_ || !currentCloseAction_->Invoke) return;
    // A copy: the action usually hides the button, which clears the stored one.
    const auto action = currentCloseAction_->Invoke;
    action();
}

bool WorldInspectCloseButton::IsShown() const { return (root ? *root : GetGameObject()).ActiveSelf(); }

} // namespace Runtime::UI::Windows
