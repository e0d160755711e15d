#pragma once
#include <vector>

#include "Engine/Input/InputEvent.h"

namespace Engine {

// Where input comes from: a device (SDL) or a script. The input system asks it for the
// events of each frame and tells it how the pointer should behave.
class IInputBackend {
public:
    virtual ~IInputBackend() = default;

    // Appends the events that arrived since the last call, in the order they happened.
    // Called once at the start of every frame.
    virtual void CollectFrameEvents(std::vector<InputEvent>& events) = 0;

    // A mouse drives the pointer (false on touch screens and in the mobile input mode).
    virtual bool MousePresent() const = 0;

    // Relative mode captures the pointer for mouse look: the cursor is hidden and held in
    // place while motion keeps arriving.
    virtual void SetRelativeMouseMode(bool enabled) = 0;
    // Whether the device really is in relative mode now.
    virtual bool RelativeMouseMode() const = 0;
    virtual void SetCursorVisible(bool visible) = 0;
    // Keeps the cursor inside the window.
    virtual void SetCursorConfined(bool confined) = 0;
};

} // namespace Engine
