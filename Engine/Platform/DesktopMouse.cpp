/*
 * Turns the input system's running totals into per-poll changes and passes capture requests on to
 * it. Each pointer remembers the totals it last saw, so pointers polling the same input do not
 * take motion from each other. The input system is held weakly: once it is gone, polls give zeros
 * and capture requests have no outside effect. Two file-wide failure messages, set by the scope
 * classes, affect all pointers.
 */
#include "Engine/Platform/DesktopMouse.h"

#include "Engine/Core/Errors.h"
#include "Engine/Host.h"
#include "Engine/Input/InputSystem.h"

namespace Engine {
namespace {
std::optional<std::string> creationFailure;
std::optional<std::string> callFailure;
} // namespace

// The old message is saved before the body overwrites it, so nested scopes restore the outer one
// when destroyed in reverse order.
DesktopMouse::FailCreationScope::FailCreationScope(std::string message) : previous_(creationFailure) {
    creationFailure = std::move(message);
}

DesktopMouse::FailCreationScope::~FailCreationScope() { creationFailure = previous_; }

DesktopMouse::FailCallsScope::FailCallsScope(std::string message) : previous_(callFailure) {
    callFailure = std::move(message);
}

DesktopMouse::FailCallsScope::~FailCallsScope() { callFailure = previous_; }

std::unique_ptr<DesktopMouse> DesktopMouse::Create() {
    if (!Host::HasCurrent()) throw InvalidOperationError("DesktopMouse needs a running engine host");
    return Create(Host::Current());
}

std::unique_ptr<DesktopMouse> DesktopMouse::Create(Host& host) {
    if (creationFailure) throw InvalidOperationError(*creationFailure);
    return std::make_unique<DesktopMouse>(InputSystem::SharedOf(host));
}

DesktopMouse::DesktopMouse(const std::shared_ptr<InputSystem>& input) : input_(input) {
    if (!input) throw ArgumentNullError("input");
    // Motion and presses from before creation are not this pointer's.
    lastMotion_ = input->State().TotalMouseMotion();
    lastPresses_ = input->State().PressCount(0);
}

DesktopMouse::~DesktopMouse() { Dispose(); }

void DesktopMouse::RequireLive(const char* method) const {
    // Disposal is checked first, so its message wins over one set by FailCallsScope.
    if (disposed_) throw InvalidOperationError(std::string("DesktopMouse.") + method + " after Dispose");
    if (callFailure) throw InvalidOperationError(*callFailure);
}

bool DesktopMouse::IsPc() const {
    RequireLive("IsPc");
    const auto input = input_.lock();
    return input && input->MousePresent();
}

std::array<float, 4> DesktopMouse::Poll() {
    RequireLive("Poll");
    const auto input = input_.lock();
    if (!input) return {0.0f, 0.0f, 0.0f, 0.0f};
    const InputState& state = input->State();
    const glm::dvec2 motion = state.TotalMouseMotion() - lastMotion_;
    lastMotion_ = state.TotalMouseMotion();
    // Comparing counts catches a press that was already released between polls; a count going from
    // 3 to 5 still reports a single 1.
    const bool pressed = state.PressCount(0) != lastPresses_;
    lastPresses_ = state.PressCount(0);
    // The engine's motion is y up; raw device motion is y down.
    return {static_cast<float>(motion.x), static_cast<float>(-motion.y), pressed ? 1.0f : 0.0f,
            captured_ && input->PointerCaptured() ? 1.0f : 0.0f};
}

void DesktopMouse::SetCaptured(bool captured) {
    RequireLive("SetCaptured");
    captured_ = captured;
    if (const auto input = input_.lock()) input->SetRelativeMouseMode(captured);
}

void DesktopMouse::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    // A pointer that holds no capture leaves the shared mouse mode alone. RequireLive is not
    // called here, so a FailCallsScope cannot make the destructor throw.
    if (captured_) {
        if (const auto input = input_.lock()) input->SetRelativeMouseMode(false);
    }
    captured_ = false;
}

} // namespace Engine
