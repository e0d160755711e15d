/*
 * Converts the desktop input mode to and from its text name; matching is exact, so "PC" gives
 * nullopt.
 */
#include "Engine/Input/DesktopInputMode.h"

namespace Engine {

std::optional<DesktopInputMode> ParseDesktopInputMode(std::string_view text) {
    if (text == "pc") return DesktopInputMode::Pc;
    if (text == "mobile") return DesktopInputMode::Mobile;
    return std::nullopt;
}

std::string_view ToString(DesktopInputMode mode) { return mode == DesktopInputMode::Mobile ? "mobile" : "pc"; }

} // namespace Engine
