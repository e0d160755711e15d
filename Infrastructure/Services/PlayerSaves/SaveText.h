#pragma once
#include <optional>
#include <string>

namespace Infrastructure::Services::PlayerSaves {

// Shortest text that reads back to the same value, locale-free ("0.1", "1e+20").
std::string ShortestNumberText(float value);
std::string ShortestNumberText(double value);

// True for null-like text: empty or only white space (Unicode spaces included).
bool IsBlankText(const std::string& text);
inline bool IsBlank(const std::optional<std::string>& text) { return !text || IsBlankText(*text); }

} // namespace Infrastructure::Services::PlayerSaves
