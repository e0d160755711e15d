#pragma once
#include <glm/vec2.hpp>

#include "Engine/UI/Events/PointerEventData.h"

namespace Engine::UI {

// One pointer's state in a frame, as an input source reports it: a finger (id 0 and up)
// or a mouse button (-1 left, -2 right, -3 middle; all at the mouse position). Pressed
// and Released say what happened this frame; a sample with neither moves the pointer
// (and, for the left mouse button, hovers).
struct PointerSample {
    int PointerId = PointerEventData::MouseLeftId;
    glm::vec2 Position{0.0f};
    bool Pressed = false;
    bool Released = false;
    glm::vec2 ScrollDelta{0.0f};

    InputButton Button() const {
        if (PointerId == PointerEventData::MouseRightId) return InputButton::Right;
        if (PointerId == PointerEventData::MouseMiddleId) return InputButton::Middle;
        return InputButton::Left;
    }
};

} // namespace Engine::UI
