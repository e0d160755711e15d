/*
 * Runs the close action of the view that was shown last. The stored pointer is both the action and
 * the shown state: Show sets it, Hide clears it for the same pointer, and a press calls it.
 */
#include "Runtime/UI/WorldSpace/WorldInspectCloseButton.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"

namespace Runtime::UI::WorldSpace {

Engine::GameObject* WorldInspectCloseButton::RootObject() const {
    if (Root) return Root;
    return Button ? &Button->GetGameObject() : nullptr;
}

void WorldInspectCloseButton::Awake() {
    if (Button) click_ = Button->OnClick().Add([this] { Press(); });
    // If Show ran before Awake, an action is already stored and the root must stay active.
    if (!current_) {
        if (Engine::GameObject* root = RootObject()) root->SetActive(false);
    }
}

void WorldInspectCloseButton::OnDestroy() { click_.Reset(); }

void WorldInspectCloseButton::Show(const CloseAction& closeAction) {
    current_ = closeAction;
    if (Engine::GameObject* root = RootObject()) root->SetActive(true);
}

void WorldInspectCloseButton::Hide(const CloseAction& closeAction) {
    if (!current_ || current_ != closeAction) return;
    current_.reset();
    if (Engine::GameObject* root = RootObject()) root->SetActive(false);
}

void WorldInspectCloseButton::Press() {
    // Copied: the action usually hides the button, which forgets it.
    const CloseAction action = current_;
    // The function inside is tested too, since calling an empty std::function throws.
    if (action && *action) (*action)();
}

} // namespace Runtime::UI::WorldSpace
