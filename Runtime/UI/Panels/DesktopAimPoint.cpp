/*
 * Each late update switches the mark, then at a limited rate asks the interactor for its focused
 * target and sets the prompt, glyph and translated label from it. Construct stores the references
 * and settles touch or desktop mode, and OnEnable clears the deadline so that the next active
 * update asks at once.
 */
#include "Runtime/UI/Panels/DesktopAimPoint.h"

#include <string>

#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/Time/Time.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/Localization/GameLocalization.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Player/PlayerInteract.h"
#include "Runtime/UI/Mobile/MobileInteractionLabels.h"

namespace Runtime::UI::Panels {

namespace {

void Show(Engine::GameObject* object, bool shown) {
    // Runs every frame for the mark, so SetActive is called on a real change only.
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
}

} // namespace

void DesktopAimPoint::OnInject(Engine::DI::Container& container) { container.Call(*this, &DesktopAimPoint::Construct); }

void DesktopAimPoint::Construct(Player::PlayerInteract* player,
                                Infrastructure::Services::Inputs::IMobileInputCommands* input,
                                Infrastructure::Services::Inputs::IPlayerControlLockService* locks) {
    player_ = player;
    mobile_ = input != nullptr;
    locks_ = locks;
}

void DesktopAimPoint::OnEnable() { nextRefresh_ = 0.0; }

void DesktopAimPoint::LateUpdate() {
    Player::PlayerInteract* player = player_.GetLive();
    Player::Interactor* interactor = player != nullptr ? player->Interactor() : nullptr;
    const bool active = !mobile_ && interactor != nullptr && !(locks_ != nullptr && locks_->IsInteractionLocked());
    Show(mark, active);

    const double now = Engine::Time::UnscaledTime();
    // The wait applies only while active: an inactive frame goes on and hides the prompt together
    // with the mark. It also moves the deadline, so after an inactive frame at 10.00 s the prompt
    // is next asked for at 10.075 s, while the mark can return earlier.
    if (active && now < nextRefresh_) return;
    nextRefresh_ = now + RefreshInterval;

    Player::Interactor::WorldInteractionTarget target;
    const bool focused = active && interactor->TryGetFocusedTarget(target);
    Show(prompt, focused);
    if (!focused) return;
    // The label names an item use exactly when it differs from what the target alone offers.
    const std::string label = Mobile::MobileInteractionLabels::Resolve(interactor, target);
    itemUse_ = label != Mobile::MobileInteractionLabels::Resolve(nullptr, target);
    Show(mouseGlyph, itemUse_);
    Show(keyGlyph, !itemUse_);
    if (actionLabel != nullptr) actionLabel->SetText(Localization::GameLocalization::Translate(label));
}

} // namespace Runtime::UI::Panels
