/*
 * Answers the static input calls from the InputSystem of whichever host is current at that moment,
 * keeping no state here. Key, button, position, scroll and touch readings come from its
 * InputState, while axes, relative mode, capture and mouse presence are asked of the InputSystem
 * itself. Setters change that same system, so their effect ends with its host.
 */
#include "Engine/Input/Input.h"

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {

// HasCurrent is asked first because Host::Current throws when no host runs. Callers turn the null
// into an idle value.
InputSystem* Running() { return Host::HasCurrent() ? &InputSystem::Of(Host::Current()) : nullptr; }

} // namespace

bool Input::GetKey(KeyCode key) {
    const InputSystem* s = Running();
    return s && s->State().GetKey(key);
}

bool Input::GetKeyDown(KeyCode key) {
    const InputSystem* s = Running();
    return s && s->State().GetKeyDown(key);
}

bool Input::TakeKeyDown(KeyCode key) {
    InputSystem* s = Running();
    // The press is tested before it is taken, because taking clears the very flag that GetKeyDown
    // reads.
    if (s == nullptr || !s->State().GetKeyDown(key)) return false;
    s->State().TakeKeyDown(key);
    return true;
}

bool Input::GetKeyUp(KeyCode key) {
    const InputSystem* s = Running();
    return s && s->State().GetKeyUp(key);
}

bool Input::AnyKeyDown() {
    const InputSystem* s = Running();
    return s && s->State().AnyKeyDown();
}

float Input::GetAxis(std::string_view name) {
    InputSystem* s = Running();
    return s ? s->GetAxis(name) : 0.0f;
}

float Input::GetAxisRaw(std::string_view name) {
    InputSystem* s = Running();
    return s ? s->GetAxisRaw(name) : 0.0f;
}

bool Input::GetMouseButton(int button) {
    const InputSystem* s = Running();
    return s && s->State().GetMouseButton(button);
}

bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = Running();
    return s && s->State().GetMouseButtonDown(button);
}

bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = Running();
    return s && s->State().GetMouseButtonUp(button);
}

glm::vec2 Input::MousePosition() {
    const InputSystem* s = Running();
    return s ? s->State().MousePosition() : glm::vec2(0.0f);
}

glm::vec2 Input::MouseScrollDelta() {
    const InputSystem* s = Running();
    return s ? s->State().ScrollDelta() : glm::vec2(0.0f);
}

bool Input::MousePresent() {
    const InputSystem* s = Running();
    return s && s->MousePresent();
}

int Input::TouchCount() {
    const InputSystem* s = Running();
    return s ? static_cast<int>(s->State().Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const std::span<const Touch> touches = Touches();
    // Without a host or a finger the list is empty, so even index 0 throws. With two touches,
    // index 2 throws and the message gives the range 0..1.
    if (index < 0 || static_cast<std::size_t>(index) >= touches.size())
        throw ArgumentOutOfRangeError("Touch index " + std::to_string(index) + " is outside 0.." +
                                      std::to_string(static_cast<int>(touches.size()) - 1));
    return touches[static_cast<std::size_t>(index)];
}

// The span owns nothing, and the touch list is rebuilt every frame, so copy a Touch to keep it
// longer.
std::span<const Touch> Input::Touches() {
    const InputSystem* s = Running();
    if (!s) return {};
    return s->State().Touches();
}

bool Input::SimulateMouseWithTouches() {
    const InputSystem* s = Running();
    // With no host this reports the documented default, on.
    return s ? s->State().SimulateMouseWithTouches() : true;
}

void Input::SetSimulateMouseWithTouches(bool simulate) {
    // Without a host the choice is lost, not stored for the next one.
    if (InputSystem* s = Running()) s->State().SetSimulateMouseWithTouches(simulate);
}

bool Input::RelativeMouseMode() {
    const InputSystem* s = Running();
    return s && s->RelativeMouseMode();
}

void Input::SetRelativeMouseMode(bool enabled) {
    if (InputSystem* s = Running()) s->SetRelativeMouseMode(enabled);
}

bool Input::PointerCaptured() {
    const InputSystem* s = Running();
    return s && s->PointerCaptured();
}

} // namespace Engine
