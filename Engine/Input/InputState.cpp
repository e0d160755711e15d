/*
 * Turns each frame's raw events into the key, button, mouse and touch state that game code
 * queries. ApplyFrame clears what lasts one frame, ages the touches, applies the events in order,
 * lets a finger stand in for the mouse, and last publishes the touch list. Held keys and buttons
 * carry over between frames, while down and up flags live for one. A touch stays in its slot
 * through the frame that shows it ended or cancelled, so readers get to see that phase.
 */
#include "Engine/Input/InputState.h"
#include "Engine/Core/Maths.h"

#include <algorithm>

#include "Engine/Core/Log.h"

namespace Engine {
namespace {

// Guards the key bitsets: None and values from Count up have no index, so events for them are
// ignored and queries read false.
std::optional<std::size_t> KeyIndex(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    if (key == KeyCode::None || index >= static_cast<std::size_t>(KeyCode::Count)) return std::nullopt;
    return index;
}

bool ValidButton(int button) { return button >= 0 && button < InputState::MouseButtonCount; }

bool IsOver(TouchPhase phase) { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }

} // namespace

void InputState::ApplyFrame(std::span<const InputEvent> events) {
    down_.reset();
    up_.reset();
    buttonDown_.fill(false);
    buttonUp_.fill(false);
    fingerDown_ = fingerUp_ = false;
    mouseDelta_ = {0.0f, 0.0f};
    scrollDelta_ = {0.0f, 0.0f};

    // Fingers lifted last frame are gone; the rest stand still unless an event moves them.
    slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                                [](const TouchSlot& s) { return IsOver(s.Current.Phase); }),
                 slots_.end());
    for (auto& slot : slots_) {
        Touch& t = slot.Current;
        t.DeltaPosition = {0.0f, 0.0f};
        // The touch began and ended within the previous frame, which showed only Began; its end is
        // delivered now. A finger that landed at x 10 and lifted at x 14 reads Began at 10, then
        // Ended at 14 with a delta of 4.
        if (slot.PendingEnd) {
            slot.PendingEnd = false;
            t.Phase = slot.EndPhase;
            t.DeltaPosition = slot.EndPosition - t.Position;
            t.Position = slot.EndPosition;
        } else {
            t.Phase = TouchPhase::Stationary;
        }
    }

    for (const InputEvent& event : events) Apply(event);
    // Runs after the events because it reads the phases they leave behind.
    if (simulateMouse_) SimulateMouse();
    else mouseFinger_.reset();

    touches_.clear();
    for (const auto& slot : slots_) touches_.push_back(slot.Current);
}

// The pointer leads into slots_, so don't hold it across a change to that list.
InputState::TouchSlot* InputState::FindTouch(int finger) {
    for (auto& slot : slots_) {
        if (slot.Current.FingerId == finger) return &slot;
    }
    return nullptr;
}

void InputState::EndTouch(TouchSlot& slot, TouchPhase phase, glm::vec2 position) {
    Touch& t = slot.Current;
    // The first end wins; a later end or a ReleaseAll leaves the touch as it is.
    if (IsOver(t.Phase) || slot.PendingEnd) return;
    // Ending now would overwrite Began before anyone saw it, so the end waits for the next
    // ApplyFrame.
    if (t.Phase == TouchPhase::Began) {
        slot.PendingEnd = true;
        slot.EndPhase = phase;
        slot.EndPosition = position;
        return;
    }
    t.Phase = phase;
    // Adds to the moves already made this frame: from 10 to 13, then lifted at 15, gives 3 + 2 =
    // 5.
    t.DeltaPosition += position - t.Position;
    t.Position = position;
}

void InputState::Apply(const InputEvent& event) {
    switch (event.Type) {
    case InputEventType::KeyDown:
        if (const auto i = KeyIndex(event.Key)) {
            // Only a key that was up counts as pressed, so repeated KeyDown events make no new
            // press. A press and release in one frame set both flags and leave the key not held.
            if (!held_[*i]) down_[*i] = true;
            held_[*i] = true;
        }
        break;
    case InputEventType::KeyUp:
        if (const auto i = KeyIndex(event.Key)) {
            if (held_[*i]) up_[*i] = true;
            held_[*i] = false;
        }
        break;
    case InputEventType::MouseMotion:
        mousePosition_ = event.Position;
        mouseDelta_ += event.Delta;
        // Unlike mouseDelta_, this sum is not cleared by ApplyFrame.
        totalMotion_ += glm::dvec2(event.Delta);
        break;
    case InputEventType::MouseButtonDown:
        if (!ValidButton(event.Button)) break;
        mousePosition_ = event.Position;
        if (!buttonHeld_[Math::Slot(event.Button)]) {
            buttonDown_[Math::Slot(event.Button)] = true;
            // Counts every press, so two clicks within one frame add 2 while buttonDown_ shows
            // just one.
            ++presses_[Math::Slot(event.Button)];
        }
        buttonHeld_[Math::Slot(event.Button)] = true;
        break;
    case InputEventType::MouseButtonUp:
        if (!ValidButton(event.Button)) break;
        mousePosition_ = event.Position;
        if (buttonHeld_[Math::Slot(event.Button)]) buttonUp_[Math::Slot(event.Button)] = true;
        buttonHeld_[Math::Slot(event.Button)] = false;
        break;
    case InputEventType::MouseWheel:
        scrollDelta_ += event.Delta;
        break;
    case InputEventType::TouchBegan:
        if (TouchSlot* slot = FindTouch(event.FingerId)) {
            Log::Warning("Touch " + std::to_string(event.FingerId) + " began while it was still down; taken as a move");
            if (!IsOver(slot->Current.Phase) && !slot->PendingEnd) {
                Apply(InputEvent::TouchMoved(event.FingerId, event.Position));
            }
            break;
        }
        slots_.push_back({Touch{event.FingerId, TouchPhase::Began, event.Position, {0.0f, 0.0f}}});
        break;
    case InputEventType::TouchMoved: {
        TouchSlot* slot = FindTouch(event.FingerId);
        if (!slot) {
            Log::Warning("Touch " + std::to_string(event.FingerId) + " moved without having begun; ignored");
            break;
        }
        Touch& t = slot->Current;
        if (IsOver(t.Phase) || slot->PendingEnd) break;
        // A touch in its first frame stays Began with no delta and only its position follows.
        // Later moves within a frame add up.
        if (t.Phase != TouchPhase::Began) {
            t.Phase = TouchPhase::Moved;
            t.DeltaPosition += event.Position - t.Position;
        }
        t.Position = event.Position;
        break;
    }
    case InputEventType::TouchEnded:
    case InputEventType::TouchCanceled: {
        TouchSlot* slot = FindTouch(event.FingerId);
        if (!slot) {
            Log::Warning("Touch " + std::to_string(event.FingerId) + " ended without having begun; ignored");
            break;
        }
        EndTouch(*slot, event.Type == InputEventType::TouchEnded ? TouchPhase::Ended : TouchPhase::Canceled,
                 event.Position);
        break;
    }
    case InputEventType::ReleaseAll:
        // The up flags are taken from held_, so this must come before the reset.
        for (std::size_t i = 0; i < KeyCount; ++i) {
            if (held_[i]) up_[i] = true;
        }
        held_.reset();
        for (int b = 0; b < MouseButtonCount; ++b) {
            if (buttonHeld_[Math::Slot(b)]) buttonUp_[Math::Slot(b)] = true;
            buttonHeld_[Math::Slot(b)] = false;
        }
        // Each touch is cancelled where it stands, which adds no motion. One that began this frame
        // shows Canceled in the next.
        for (auto& slot : slots_) EndTouch(slot, TouchPhase::Canceled, slot.Current.Position);
        break;
    }
}

void InputState::SimulateMouse() {
    // The followed finger is checked before a new one is chosen, so if one lifts as another lands,
    // button 0 goes up and down in the same frame.
    if (mouseFinger_) {
        const TouchSlot* slot = FindTouch(*mouseFinger_);
        if (!slot || IsOver(slot->Current.Phase)) {
            fingerUp_ = true;
            if (slot) mousePosition_ = slot->Current.Position;
            mouseFinger_.reset();
        } else {
            mousePosition_ = slot->Current.Position;
        }
    }
    if (!mouseFinger_) {
        for (const auto& slot : slots_) {
            // Only a finger that landed this frame can take over; one already resting on the
            // screen does not become the mouse when the followed finger lifts.
            if (slot.Current.Phase != TouchPhase::Began) continue;
            mouseFinger_ = slot.Current.FingerId;
            mousePosition_ = slot.Current.Position;
            fingerDown_ = true;
            break;
        }
    }
}

bool InputState::GetKey(KeyCode key) const {
    const auto i = KeyIndex(key);
    return i && held_[*i];
}

bool InputState::GetKeyDown(KeyCode key) const {
    const auto i = KeyIndex(key);
    return i && down_[*i];
}

void InputState::TakeKeyDown(KeyCode key) {
    // Clears the press only: the key still reads as held, and further KeyDown events raise no new
    // press until it is released.
    if (const auto i = KeyIndex(key)) down_.reset(*i);
}

bool InputState::GetKeyUp(KeyCode key) const {
    const auto i = KeyIndex(key);
    return i && up_[*i];
}

bool InputState::GetMouseButton(int button) const {
    if (!ValidButton(button)) return false;
    return buttonHeld_[Math::Slot(button)] || (button == 0 && mouseFinger_.has_value());
}

bool InputState::GetMouseButtonDown(int button) const {
    if (!ValidButton(button)) return false;
    return buttonDown_[Math::Slot(button)] || (button == 0 && fingerDown_);
}

bool InputState::GetMouseButtonUp(int button) const {
    if (!ValidButton(button)) return false;
    return buttonUp_[Math::Slot(button)] || (button == 0 && fingerUp_);
}

std::uint64_t InputState::PressCount(int button) const {
    // Counts button events only; presses made by the simulating finger are not included.
    return ValidButton(button) ? presses_[Math::Slot(button)] : 0;
}

} // namespace Engine
