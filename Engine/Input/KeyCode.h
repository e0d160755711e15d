#pragma once
#include <optional>
#include <string_view>

namespace Engine {

// Keys by their place on a US keyboard, whatever the layout prints on them (so WASD
// stays WASD on AZERTY or Russian keyboards).
enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, BackQuote, Comma, Period, Slash,
    Count
};

// "Space", "Alpha1", "LeftShift"...; "None" for values outside the enumeration.
std::string_view ToString(KeyCode key);
// The key of that name, as ToString writes it; nullopt for anything else.
std::optional<KeyCode> ParseKeyCode(std::string_view name);

} // namespace Engine
