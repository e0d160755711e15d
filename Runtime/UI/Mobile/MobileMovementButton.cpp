/*
 * Turns a press into a run that lasts as long as the hold, or into a single jump at the moment of
 * the press. OnPointerDown claims one pointer by its id, and a press ends through Release, which
 * frees that id and stops the run. Update polls for endings that no pointer event reports.
 */
#include "Runtime/UI/Mobile/MobileMovementButton.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Infrastructure/Services/Inputs/DesktopPointer.h"
#include "Infrastructure/Services/Inputs/IMobileInputCommands.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Runtime/UI/Mobile/MobilePointerSource.h"

namespace Runtime::UI::Mobile {

using Engine::UI::PointerEventData;

void MobileMovementButton::Construct(Infrastructure::Services::Inputs::IMobileInputCommands* input,
                                     Infrastructure::Services::Inputs::IPlayerControlLockService* locks) {
    input_ = input;
    locks_ = locks;
}

void MobileMovementButton::Start() {
    if (input_ == nullptr) GetGameObject().SetActive(false);
}

void MobileMovementButton::Update() {
    if (pointer_ == MobileWorldTapInput::NoPointer) return;
    // A lock that comes on mid-press ends the hold here; OnPointerDown only keeps new presses out.
    if (IsLocked() || MobilePointerSource::HasEnded(pointer_)) Release();
}

void MobileMovementButton::OnDisable() { Release(); }

void MobileMovementButton::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus) Release();
}

void MobileMovementButton::OnApplicationPause(bool paused) {
    if (paused) Release();
}

bool MobileMovementButton::IsLocked() const { return locks_ != nullptr && locks_->IsMovementLocked(); }

void MobileMovementButton::OnPointerDown(PointerEventData& eventData) {
    if (eventData.PointerId < 0 && Infrastructure::Services::Inputs::DesktopPointer::GameplayCaptured()) return;
    if (input_ == nullptr || IsLocked() || pointer_ != MobileWorldTapInput::NoPointer) return;
    // Kept for a jump too, so a second finger cannot jump again until this one is released.
    pointer_ = eventData.PointerId;
    if (IsJump) {
        input_->PressJump();
    } else {
        input_->SetRunning(true);
    }
}

void MobileMovementButton::OnPointerUp(PointerEventData& eventData) {
    // Another finger lifting off the button must not end the hold.
    if (eventData.PointerId == pointer_) Release();
}

void MobileMovementButton::OnPointerExit(PointerEventData& eventData) {
    if (eventData.PointerId == pointer_) Release();
}

// May run with nothing held or without a sink, as from OnDisable. A jump has nothing to undo.
void MobileMovementButton::Release() {
    pointer_ = MobileWorldTapInput::NoPointer;
    if (!IsJump && input_ != nullptr) input_->SetRunning(false);
}

} // namespace Runtime::UI::Mobile
