#pragma once
#include <span>
#include <string_view>

#include <glm/vec2.hpp>

#include "Engine/Input/KeyCode.h"
#include "Engine/Input/Touch.h"

namespace Engine {

// The game's view of input, read from the running host's input system (see InputSystem
// for axes and the frame rules). Without a running host everything reads as idle.
// Mouse buttons: 0 left, 1 right, 2 middle.
class Input {
public:
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // GetKeyDown, and when true the press is taken: later readers this frame see none.
    // A reader that acts on a key another one may also act on (Escape) takes it.
    static bool TakeKeyDown(KeyCode key);
    static bool AnyKeyDown();

    static float GetAxis(std::string_view name);
    static float GetAxisRaw(std::string_view name);

    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Screen pixels from the bottom-left corner, y up.
    static glm::vec2 MousePosition();
    static glm::vec2 MouseScrollDelta();
    static bool MousePresent();

    static int TouchCount();
    // Throws ArgumentOutOfRangeError for an index outside 0..TouchCount()-1.
    static Touch GetTouch(int index);
    static std::span<const Touch> Touches();
    // The first finger also acts as mouse button 0 (on by default).
    static bool SimulateMouseWithTouches();
    static void SetSimulateMouseWithTouches(bool simulate);

    // The relative pointer mode for captured mouse look: the cursor is hidden and held
    // while "Mouse X" and "Mouse Y" keep reporting motion.
    static bool RelativeMouseMode();
    static void SetRelativeMouseMode(bool enabled);
    // Whether the device has the pointer captured now.
    static bool PointerCaptured();
};

} // namespace Engine
