#pragma once
#include <algorithm>
#include <cctype>
#include <string>

namespace Infrastructure::Services::Quests {

// Null, empty or white space: such ids key nothing.
inline bool IsBlank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace Infrastructure::Services::Quests
