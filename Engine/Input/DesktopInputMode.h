#pragma once
#include <optional>
#include <string_view>

namespace Engine {

// How the desktop reads its pointer: Pc, a mouse; Mobile, mouse presses become touches
// so touch controls can be tried on a desktop.
enum class DesktopInputMode { Pc, Mobile };

// "pc" or "mobile"; nullopt for anything else.
std::optional<DesktopInputMode> ParseDesktopInputMode(std::string_view text);
std::string_view ToString(DesktopInputMode mode);

} // namespace Engine
