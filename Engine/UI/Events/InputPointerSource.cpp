#include "Engine/UI/Events/InputPointerSource.h"

#include "Engine/Input/Input.h"

namespace Engine::UI {

void InputPointerSource::Poll(std::vector<PointerSample>& samples) {
    for (const Touch& touch : Input::Touches()) {
        PointerSample s;
        s.PointerId = touch.FingerId;
        s.Position = touch.Position;
        s.Pressed = touch.Phase == TouchPhase::Began;
        s.Released = touch.Phase == TouchPhase::Ended || touch.Phase == TouchPhase::Canceled;
        samples.push_back(s);
    }
    if (!Input::MousePresent() || Input::PointerCaptured()) return;
    // The first finger also drives mouse button 0; it is already reported as a touch.
    if (Input::SimulateMouseWithTouches() && Input::TouchCount() > 0) return;
    const glm::vec2 position = Input::MousePosition();
    const int ids[3] = {PointerEventData::MouseLeftId, PointerEventData::MouseRightId, PointerEventData::MouseMiddleId};
    for (int button = 0; button < 3; ++button) {
        const bool down = Input::GetMouseButtonDown(button);
        const bool up = Input::GetMouseButtonUp(button);
        const bool held = Input::GetMouseButton(button);
        // The left button always reports, so the mouse hovers; the others only while used.
        if (button > 0 && !down && !up && !held) continue;
        PointerSample s;
        s.PointerId = ids[button];
        s.Position = position;
        s.Pressed = down;
        s.Released = up;
        if (button == 0) s.ScrollDelta = Input::MouseScrollDelta();
        samples.push_back(s);
    }
}

} // namespace Engine::UI
