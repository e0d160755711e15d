#pragma once
#include <glm/vec2.hpp>

namespace Engine { class IApplication; }

namespace Infrastructure::Services::Inputs {

// Makes a mouse usable as first-person look: captures the pointer through the app's
// own pointer object and turns its raw motion into look input. Without that object
// (it could not be made or broke) look and the left button come from the engine's
// mouse. Its state lives for the whole process and survives scene reloads.
class DesktopPointer {
public:
    DesktopPointer() = delete;

    // The engine reports a mouse, or the pointer object says the device is a PC.
    static bool HasMouse();
    // A mouse, no finger on the screen, and the application has focus.
    static bool UseDesktopInput();

    // Captured for gameplay now.
    static bool GameplayCaptured();
    static void SetGameplayCaptured(bool captured);

    // Zero unless captured, past the frame in which capture changed, and no touch.
    static glm::vec2 Look();
    static bool LeftButtonDown();

    // Applies the capture wish (while a mouse is in use and the application has focus).
    static void SetCapture(bool requested);
    // Once per frame: makes the pointer object on first use, polls it, re-sends the capture
    // wish every 0.5 s and applies the wish again so focus, touches and mice take effect
    // in this frame.
    static void Tick();
    // Whose focus counts (not owned; none means always focused). The desktop input
    // runtime hands it in and takes it back.
    static void UseApplication(const Engine::IApplication* application);
    // Back to the start state; the next Tick tries to make the pointer object again.
    static void Shutdown();

    // Diagnostics.
    static bool HasPointerObject();
    static bool IsUnavailable();
};

} // namespace Infrastructure::Services::Inputs
