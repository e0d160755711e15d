/*
 * Gives each input event type its text name. The input script writes these names and finds types
 * by comparing against them, so changing one stops existing scripts from parsing.
 */
#include "Engine/Input/InputEvent.h"

namespace Engine {

std::string_view ToString(InputEventType type) {
    switch (type) {
    case InputEventType::KeyDown: return "KeyDown";
    case InputEventType::KeyUp: return "KeyUp";
    case InputEventType::MouseMotion: return "MouseMotion";
    case InputEventType::MouseButtonDown: return "MouseButtonDown";
    case InputEventType::MouseButtonUp: return "MouseButtonUp";
    case InputEventType::MouseWheel: return "MouseWheel";
    case InputEventType::TouchBegan: return "TouchBegan";
    case InputEventType::TouchMoved: return "TouchMoved";
    case InputEventType::TouchEnded: return "TouchEnded";
    case InputEventType::TouchCanceled: return "TouchCanceled";
    case InputEventType::ReleaseAll: return "ReleaseAll";
    }
    // Reached only by a value that matches no enumerator.
    return "Unknown";
}

} // namespace Engine
