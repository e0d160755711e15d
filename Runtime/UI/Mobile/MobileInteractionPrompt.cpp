/*
 * Shows the reticle and the action button from what the interactor reports as focused. LateUpdate
 * sets the reticle's visibility every frame, but asks for the target and rewrites the label only
 * when nextRefresh_ has passed. A press goes back through the interactor instead of using the
 * target last shown, then clears nextRefresh_ so the next frame updates the prompt.
 */
#include "Runtime/UI/Mobile/MobileInteractionPrompt.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Mobile/MobileInteractionLabels.h"
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"

namespace Runtime::UI::Mobile {

void MobileInteractionPrompt::Construct(Player::PlayerInteract* player,
                                        Infrastructure::Services::Inputs::IMobileInputCommands* input,
                                        Infrastructure::Services::Inputs::IPlayerControlLockService* locks) {
    player_ = player;
    // Only the presence of the command sink matters here; the prompt never sends anything through
    // it.
    mobile_ = input != nullptr;
    locks_ = locks;
}

void MobileInteractionPrompt::Awake() {
    if (actionButton != nullptr) clicked_ = actionButton->OnClick().Add([this] { PressAction(); });
}

void MobileInteractionPrompt::OnEnable() { nextRefresh_ = 0.0; }

// The click handler captures this, so the subscription is given up before the object goes away.
void MobileInteractionPrompt::OnDestroy() { clicked_ = {}; }

bool MobileInteractionPrompt::IsInteractionLocked() const {
    return locks_ != nullptr && locks_->IsInteractionLocked();
}

void MobileInteractionPrompt::LateUpdate() {
    Player::PlayerInteract* player = player_.GetLive();
    Player::Interactor* interactor = player != nullptr ? player->Interactor() : nullptr;
    const bool active = mobile_ && interactor != nullptr && !IsInteractionLocked();
    if (reticle != nullptr && reticle->ActiveSelf() != active) reticle->SetActive(active);

    const double now = Engine::Time::UnscaledTime();
    // Only the active state is throttled. When the prompt turns inactive the code runs on, so the
    // button goes away in the same frame as the reticle.
    if (active && now < nextRefresh_) return;
    // Inactive frames push the time forward too: one at 10.000 s sets 10.075, so a prompt active
    // again at 10.016 shows its reticle at once but first asks for a target at 10.075 or later.
    nextRefresh_ = now + RefreshInterval;

    Player::Interactor::WorldInteractionTarget target;
    const bool focused = active && interactor->TryGetFocusedTarget(target);
    if (actionButton != nullptr) {
        Engine::GameObject& button = actionButton->GetGameObject();
        if (button.ActiveSelf() != focused) button.SetActive(focused);
    }
    if (focused && actionLabel != nullptr) {
        actionLabel->SetText(Localization::GameLocalization::Translate(MobileInteractionLabels::Resolve(interactor, target)));
    }
    if (reticle != nullptr) {
        if (auto* graphic = reticle->GetComponent<MobileReticleGraphic>()) graphic->SetFocused(focused);
    }
}

void MobileInteractionPrompt::PressAction() {
    Player::PlayerInteract* player = player_.GetLive();
    // Player and locks are checked again because the visible button may reflect a refresh made
    // before a lock or a lost player.
    if (mobile_ && player != nullptr && !IsInteractionLocked()) {
        if (Player::Interactor* interactor = player->Interactor()) interactor->TryActivateFocusedTarget();
    }
    nextRefresh_ = 0.0;
}

} // namespace Runtime::UI::Mobile
