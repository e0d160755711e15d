/*
 * Turns numbers into text through std::to_chars and tests text for blankness by decoding UTF-8 by
 * hand. The blank test stops at the first code point that is not white space, so ordinary text is
 * settled early.
 */
#include "Infrastructure/Services/PlayerSaves/SaveText.h"

#include <charconv>
#include <cstdint>

namespace Infrastructure::Services::PlayerSaves {
namespace {

template <class T>
std::string Shortest(T value) {
    // The shortest form of a double takes at most 24 characters, so the conversion cannot run out
    // of room.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

bool IsWhiteSpaceCodePoint(std::uint32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

} // namespace

std::string ShortestNumberText(float value) { return Shortest(value); }
std::string ShortestNumberText(double value) { return Shortest(value); }

bool IsBlankText(const std::string& text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        std::uint32_t c = *p;
        int length = 1;
        if (c < 0x80) {
            // ASCII
        } else if (c >= 0xC0 && c < 0xE0 && end - p >= 2) {
            // The no-break space is stored as C2 A0: 0x02 << 6 is 0x80, and adding 0x20 gives
            // 0xA0.
            c = ((c & 0x1F) << 6) | (p[1] & 0x3F);
            length = 2;
        } else if (c >= 0xE0 && c < 0xF0 && end - p >= 3) {
            // The ideographic space E3 80 80 decodes to 0x3000.
            c = ((c & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F);
            length = 3;
        } else {
            return false; // four-byte sequences hold no spaces; stray bytes are not spaces
        }
        if (!IsWhiteSpaceCodePoint(c)) return false;
        p += length;
    }
    return true;
}

} // namespace Infrastructure::Services::PlayerSaves
