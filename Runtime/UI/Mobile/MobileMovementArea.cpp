/*
 * Passes presses, drags and releases on this object to the joystick, whose pointer must be set
 * before Start does its one-time check.
 */
#include "Runtime/UI/Mobile/MobileMovementArea.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Events/PointerEventData.h"
#include "Runtime/UI/Mobile/MobileJoystick.h"

namespace Runtime::UI::Mobile {

void MobileMovementArea::Start() {
    if (joystick == nullptr || !joystick->HasCommands()) GetGameObject().SetActive(false);
}

void MobileMovementArea::OnPointerDown(Engine::UI::PointerEventData& eventData) {
    if (joystick != nullptr) joystick->OnPointerDown(eventData);
}

void MobileMovementArea::OnDrag(Engine::UI::PointerEventData& eventData) {
    if (joystick != nullptr) joystick->OnDrag(eventData);
}

void MobileMovementArea::OnPointerUp(Engine::UI::PointerEventData& eventData) {
    if (joystick != nullptr) joystick->OnPointerUp(eventData);
}

void MobileMovementArea::OnInitializePotentialDrag(Engine::UI::PointerEventData& eventData) {
    // With the threshold off, a drag counts from its first movement, so small moves reach the
    // stick too.
    eventData.UseDragThreshold = false;
}

} // namespace Runtime::UI::Mobile
