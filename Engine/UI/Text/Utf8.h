#pragma once
#include <string>
#include <string_view>

namespace Engine::UI {

// UTF-8 decoding and encoding, and culture-invariant case mapping of single code points
// (Latin, Greek, Cyrillic, full-width Latin). Malformed bytes decode as U+FFFD.
class Utf8 {
public:
    static std::u32string Decode(std::string_view text);
    static std::string Encode(std::u32string_view text);
    static void Append(std::string& out, char32_t codePoint);

    static char32_t ToUpper(char32_t c);
    static char32_t ToLower(char32_t c);
    static std::string ToUpperInvariant(std::string_view text);
    static std::string ToLowerInvariant(std::string_view text);
};

} // namespace Engine::UI
