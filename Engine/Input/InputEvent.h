#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Input/KeyCode.h"

namespace Engine {

enum class InputEventType : std::uint8_t {
    KeyDown,
    KeyUp,
    MouseMotion,
    MouseButtonDown,
    MouseButtonUp,
    MouseWheel,
    TouchBegan,
    TouchMoved,
    TouchEnded,
    TouchCanceled,
    // Focus lost: every held key and button goes up and every touch is cancelled.
    ReleaseAll,
};

std::string_view ToString(InputEventType type);

// One raw input event as a backend reports it. Positions are screen pixels from the
// bottom-left corner, y up.
struct InputEvent {
    InputEventType Type = InputEventType::ReleaseAll;
    KeyCode Key = KeyCode::None;
    // Mouse button: 0 left, 1 right, 2 middle, 3 and 4 the side buttons.
    int Button = 0;
    int FingerId = 0;
    // The pointer's or finger's position after the event.
    glm::vec2 Position{0.0f};
    // Mouse motion in pixels (y up), or wheel steps (y up is away from the user).
    glm::vec2 Delta{0.0f};

    static InputEvent KeyDown(KeyCode key) { return {InputEventType::KeyDown, key}; }
    static InputEvent KeyUp(KeyCode key) { return {InputEventType::KeyUp, key}; }
    static InputEvent MouseMotion(glm::vec2 position, glm::vec2 delta) {
        return {InputEventType::MouseMotion, KeyCode::None, 0, 0, position, delta};
    }
    static InputEvent MouseButtonDown(int button, glm::vec2 position) {
        return {InputEventType::MouseButtonDown, KeyCode::None, button, 0, position};
    }
    static InputEvent MouseButtonUp(int button, glm::vec2 position) {
        return {InputEventType::MouseButtonUp, KeyCode::None, button, 0, position};
    }
    static InputEvent MouseWheel(glm::vec2 steps) {
        return {InputEventType::MouseWheel, KeyCode::None, 0, 0, {}, steps};
    }
    static InputEvent TouchBegan(int finger, glm::vec2 position) {
        return {InputEventType::TouchBegan, KeyCode::None, 0, finger, position};
    }
    static InputEvent TouchMoved(int finger, glm::vec2 position) {
        return {InputEventType::TouchMoved, KeyCode::None, 0, finger, position};
    }
    static InputEvent TouchEnded(int finger, glm::vec2 position) {
        return {InputEventType::TouchEnded, KeyCode::None, 0, finger, position};
    }
    static InputEvent TouchCanceled(int finger, glm::vec2 position) {
        return {InputEventType::TouchCanceled, KeyCode::None, 0, finger, position};
    }
    static InputEvent ReleaseAll() { return {InputEventType::ReleaseAll}; }

    bool operator==(const InputEvent&) const = default;
};

// An event in the frame it is applied in; frame 0 is the first frame of a replay or a
// recording.
struct TimedInputEvent {
    int Frame = 0;
    InputEvent Event;

    bool operator==(const TimedInputEvent&) const = default;
};

using InputTimeline = std::vector<TimedInputEvent>;

} // namespace Engine
