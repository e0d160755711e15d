/*
 * Turns keys into names and back through one table indexed by the enumerator's value, so both
 * directions agree.
 */
#include "Engine/Input/KeyCode.h"

#include <array>

namespace Engine {
namespace {

// Must keep the order of KeyCode. Count sets the size, so an extra name won't compile, but a
// missing one leaves an empty entry at the end and shifts those after the gap.
constexpr std::array<std::string_view, static_cast<std::size_t>(KeyCode::Count)> Names = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9",
    "Space", "Return", "Escape", "Tab", "Backspace", "Delete", "Insert", "Home", "End", "PageUp", "PageDown",
    "UpArrow", "DownArrow", "LeftArrow", "RightArrow",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "Minus", "Equals", "LeftBracket", "RightBracket", "Backslash", "Semicolon", "Quote", "BackQuote", "Comma", "Period", "Slash",
};

} // namespace

std::string_view ToString(KeyCode key) {
    const auto index = static_cast<std::size_t>(key);
    // A negative key becomes a huge index in the cast, so this one comparison covers both ends.
    return index < Names.size() ? Names[index] : Names[0];
}

std::optional<KeyCode> ParseKeyCode(std::string_view name) {
    for (std::size_t i = 0; i < Names.size(); ++i) {
        if (Names[i] == name) return static_cast<KeyCode>(i);
    }
    return std::nullopt;
}

} // namespace Engine
