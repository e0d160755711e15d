#pragma once
#include <glm/vec2.hpp>

#include "Engine/Input/Touch.h"

namespace Runtime::UI::Mobile {

// What the world-tap detector reads of the platform: the frame, the touches, the mouse
// and whether UI covers a point. Tests give it a scripted one.
class IMobilePointerSource {
public:
    virtual ~IMobilePointerSource() = default;

    virtual int Frame() const = 0;
    virtual int TouchCount() const = 0;
    virtual Engine::Touch GetTouch(int index) const = 0;
    virtual float ShortScreenSide() const = 0;
    // The mouse counts as a pointer now (not captured for look, no finger down).
    virtual bool UseMouse() const = 0;
    virtual glm::vec2 MousePosition() const = 0;
    // The left button: pressed this frame, released this frame, held.
    virtual bool MouseDown() const = 0;
    virtual bool MouseUp() const = 0;
    virtual bool MouseHeld() const = 0;
    virtual bool IsBlockedByUi(glm::vec2 position, int pointerId) = 0;
};

} // namespace Runtime::UI::Mobile
