/*
 * Polls the control locks after the frame's updates and writes to the canvas groups only when the
 * answer changes.
 */
#include "Runtime/UI/Mobile/MobileControlsVisibility.h"

#include "Engine/DI/Container.h"
#include "Engine/UI/CanvasGroup.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"

namespace Runtime::UI::Mobile {

void MobileControlsVisibility::OnInject(Engine::DI::Container& container) {
    container.Call(*this, &MobileControlsVisibility::Construct);
}

void MobileControlsVisibility::Construct(Infrastructure::Services::Inputs::IPlayerControlLockService* locks) {
    locks_ = locks;
}

void MobileControlsVisibility::LateUpdate() {
    // Both locks must hold; a movement lock alone leaves the controls shown.
    Apply(locks_ != nullptr && locks_->IsMovementLocked() && locks_->IsInteractionLocked());
}

void MobileControlsVisibility::Apply(bool hidden) {
    // hidden_ starts false, so the groups keep their own alpha and flags until the first hide.
    if (hidden == hidden_) return;
    hidden_ = hidden;
    for (const auto& group : groups) {
        if (auto* live = group.GetLive()) {
            live->SetAlpha(hidden ? 0.0f : 1.0f);
            live->SetInteractable(!hidden);
            live->SetBlocksRaycasts(!hidden);
        }
    }
}

} // namespace Runtime::UI::Mobile
