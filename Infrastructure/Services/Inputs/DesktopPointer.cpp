/*
 * Holds one process-wide state in which a capture wish, mouse presence, touches and focus are
 * resolved into the captured flag. Tick makes and polls the pointer object, then resolves the wish
 * again; Look and LeftButtonDown read the last polled sample, or the engine's mouse when the
 * object reports no capture. Readers therefore see this frame's motion only if Tick ran before
 * them.
 */
#include "Infrastructure/Services/Inputs/DesktopPointer.h"

#include <exception>
#include <memory>
#include <string>

#include "Engine/Core/Log.h"
#include "Engine/Input/Cursor.h"
#include "Engine/Input/Input.h"
#include "Engine/Platform/DesktopMouse.h"
#include "Engine/Platform/IApplication.h"
#include "Engine/Time/Time.h"

namespace Infrastructure::Services::Inputs {
namespace {

constexpr double CaptureResendSeconds = 0.5;
constexpr float NativeLookScale = 0.1f;

struct PointerState {
    const Engine::IApplication* application = nullptr;
    bool captureRequested = false;
    // Look and the left button stay off through this frame; -1 lies below any real frame count.
    std::int64_t captureFrame = -1;
    bool GameplayCaptured = false;
    bool pointerIsPc = false;
    std::unique_ptr<Engine::DesktopMouse> native;
    bool unavailable = false;
    // What the pointer object reported at the last poll, which can lag behind GameplayCaptured,
    // the decision made here.
    bool nativeCaptured = false;
    glm::vec2 nativeLook{0.0f};
    bool nativeLeftDown = false;
    // In unscaled seconds; 0 makes the next poll send the capture state at once.
    double nextCaptureCheck = 0.0;
};

PointerState& State() {
    static PointerState state;
    return state;
}

bool ApplicationHasFocus() {
    const Engine::IApplication* application = State().application;
    return !application || application->IsFocused();
}

bool NoTouch() { return Engine::Input::TouchCount() == 0; }

// The comparison is strict: if capture changed in frame 120, reads count from frame 121, so the
// jump of the pointer during the switch does not turn the view.
bool LookAllowed() {
    const PointerState& s = State();
    return s.GameplayCaptured && Engine::Time::FrameCount() > s.captureFrame && NoTouch();
}

void ReleaseNative() {
    PointerState& s = State();
    if (!s.native) return;
    try {
        s.native->Dispose();
    } catch (const std::exception&) {
        // Already broken; nothing more can be released.
    }
    // Runs even when Dispose threw, so a broken object is not polled again.
    s.native.reset();
}

// A pointer object that cannot be made, or that fails while in use, is given up until
// Shutdown; one warning says why.
void MarkUnavailable(const std::exception& error, bool keepHandle) {
    PointerState& s = State();
    // The flag is set only after this test, so repeated failures log a single warning until
    // Shutdown clears it.
    if (!s.unavailable) Engine::Log::Warning(std::string("[Input] Mouse capture unavailable: ") + error.what());
    s.unavailable = true;
    if (keepHandle) return;
    ReleaseNative();
    // With the reported capture cleared, Look and LeftButtonDown fall back to the engine's mouse
    // while GameplayCaptured stays as it was.
    s.nativeCaptured = false;
    s.nativeLook = glm::vec2(0.0f);
    s.nativeLeftDown = false;
}

void TryCreateNative() {
    PointerState& s = State();
    try {
        s.native = Engine::DesktopMouse::Create();
        s.pointerIsPc = s.native->IsPc();
    } catch (const std::exception& error) {
        // A handle already made stays, as the platform gave it.
        MarkUnavailable(error, true);
    }
}

// The sample holds x motion, y motion, left button and captured state, in that order; the last two
// count as true above zero.
void PollNative() {
    PointerState& s = State();
    try {
        const auto values = s.native->Poll();
        s.nativeCaptured = values[3] > 0.0f;
        // The y axis is flipped as well as scaled: raw motion (30, 10) becomes look (3, -1).
        s.nativeLook = {values[0] * NativeLookScale, values[1] * -NativeLookScale};
        s.nativeLeftDown = values[2] > 0.0f;
        const double now = Engine::Time::UnscaledTime();
        if (s.nextCaptureCheck <= now) {
            s.nextCaptureCheck = now + CaptureResendSeconds;
            // Sends the resolved decision, not the raw wish. A send at 12.0 s makes the next one
            // due at 12.5 s, which repairs a capture the platform dropped in between.
            s.native->SetCaptured(s.GameplayCaptured);
        }
    } catch (const std::exception& error) {
        MarkUnavailable(error, false);
    }
}

} // namespace

bool DesktopPointer::HasMouse() { return Engine::Input::MousePresent() || State().pointerIsPc; }

bool DesktopPointer::UseDesktopInput() { return HasMouse() && NoTouch() && ApplicationHasFocus(); }

bool DesktopPointer::GameplayCaptured() { return State().GameplayCaptured; }
void DesktopPointer::SetGameplayCaptured(bool captured) { State().GameplayCaptured = captured; }

// Reading consumes nothing, so a second call before the next poll returns the same delta. The
// engine's axes are passed on without the native scale.
glm::vec2 DesktopPointer::Look() {
    if (!LookAllowed()) return glm::vec2(0.0f);
    const PointerState& s = State();
    if (s.nativeCaptured) return s.nativeLook;
    return {Engine::Input::GetAxis("Mouse X"), Engine::Input::GetAxis("Mouse Y")};
}

bool DesktopPointer::LeftButtonDown() {
    if (!LookAllowed()) return false;
    const PointerState& s = State();
    return s.nativeCaptured ? s.nativeLeftDown : Engine::Input::GetMouseButtonDown(0);
}

void DesktopPointer::SetCapture(bool requested) {
    PointerState& s = State();
    s.captureRequested = requested;
    const bool wanted = requested && UseDesktopInput() && ApplicationHasFocus();
    // Tick comes through here every frame, so an unchanged decision only re-asserts the cursor's
    // visibility and lock state and leaves the capture frame and the sample alone.
    if (wanted == s.GameplayCaptured) {
        if (s.GameplayCaptured) {
            Engine::Cursor::SetVisible(false);
        } else {
            Engine::Cursor::SetVisible(HasMouse());
            if (Engine::Cursor::LockState() != Engine::CursorLockMode::None) {
                Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
            }
        }
        return;
    }
    s.GameplayCaptured = wanted;
    s.captureFrame = Engine::Time::FrameCount();
    // The pointer object captures; the engine's own cursor is only ever hidden.
    Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
    // Motion and a press sampled before the switch must not count after it.
    s.nativeLook = glm::vec2(0.0f);
    s.nativeLeftDown = false;
    s.nextCaptureCheck = 0.0;
    if (s.native) {
        try {
            s.native->SetCaptured(wanted);
        } catch (const std::exception& error) {
            MarkUnavailable(error, false);
        }
    }
    // Without a mouse the cursor stays hidden even when capture ends.
    Engine::Cursor::SetVisible(!wanted && HasMouse());
}

void DesktopPointer::Tick() {
    PointerState& s = State();
    // Creation comes first because it can set pointerIsPc, which HasMouse reads on the next line.
    if (!s.native && !s.unavailable) TryCreateNative();
    // A pointer still reported as captured is polled even after the mouse is gone, so its release
    // gets noticed.
    if (s.native && (HasMouse() || s.nativeCaptured)) PollNative();
    SetCapture(s.captureRequested);
}

void DesktopPointer::UseApplication(const Engine::IApplication* application) { State().application = application; }

void DesktopPointer::Shutdown() {
    // Must come before ReleaseNative, while there is still an object to tell that capture ends.
    SetCapture(false);
    Engine::Cursor::SetLockState(Engine::CursorLockMode::None);
    // Unconditional, since SetCapture(false) shows the cursor only when a mouse is present.
    Engine::Cursor::SetVisible(true);
    ReleaseNative();
    PointerState& s = State();
    s.nativeLeftDown = false;
    // Cleared after the release call above, which can itself fail and set the flag again.
    s.unavailable = false;
    s.nativeCaptured = false;
    s.pointerIsPc = false;
    s.GameplayCaptured = false;
    s.captureRequested = false;
    s.nativeLook = glm::vec2(0.0f);
    s.captureFrame = -1;
}

bool DesktopPointer::HasPointerObject() { return State().native != nullptr; }
bool DesktopPointer::IsUnavailable() { return State().unavailable; }

} // namespace Infrastructure::Services::Inputs
