/*
 * Turns UTF-8 bytes into UTF-32 code points and back, and maps letter case with fixed ranges and
 * offsets, so no locale is consulted. The whole-string case functions decode, map code points one
 * by one and encode again, which means malformed input comes out as encoded U+FFFD. Everything is
 * stateless; the case mappings rest on two helpers for blocks where capitals and small letters
 * alternate.
 */
#include "Engine/UI/Text/Utf8.h"

namespace Engine::UI {

std::u32string Utf8::Decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is an upper bound and the pushes
    // below never reallocate.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        // U+FFFD stays in place unless a branch proves the bytes valid; stray continuation bytes
        // and leads from 0xF8 up keep it and advance by one byte.
        char32_t cp = 0xFFFD;
        int length = 1;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4;
        }
        if (length > 1) {
            // A lead byte announcing more bytes than remain ends decoding with a single U+FFFD,
            // which keeps the inner loop from reading past the view.
            if (i + static_cast<std::size_t>(length) > n) {
                out.push_back(0xFFFD);
                break;
            }
            // The shift strips the length marker: 0x1F, 0x0F or 0x07 remains for 2, 3 or 4 bytes.
            // E4 B8 AD starts as 4, becomes 0x138, then 0x4E2D.
            char32_t value = b & (0xFF >> (length + 1));
            bool valid = true;
            for (int k = 1; k < length; ++k) {
                const unsigned char c = s[i + static_cast<std::size_t>(k)];
                if ((c & 0xC0) != 0x80) {
                    valid = false;
                    // Resume at the offending byte, since it may start a character of its own: C3
                    // 41 gives U+FFFD and then 'A'.
                    length = k;
                    break;
                }
                value = (value << 6) | (c & 0x3F);
            }
            // A value that would fit a shorter form is rejected, so C0 80 does not decode to
            // U+0000.
            const bool overlong = (length == 2 && value < 0x80) || (length == 3 && value < 0x800) ||
                                  (length == 4 && value < 0x10000);
            if (valid && !overlong && value <= 0x10FFFF && !(value >= 0xD800 && value <= 0xDFFF)) cp = value;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

void Utf8::Append(std::string& out, char32_t c) {
    // Surrogates and values above U+10FFFF have no UTF-8 form, so they are replaced before a
    // length is chosen. U+00E9, for example, is written as C3 A9.
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf8::Encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) Append(out, c);
    return out;
}

namespace {
// Blocks where upper and lower case alternate: even code points upper, odd lower ...
bool EvenUpperBlock(char32_t c) {
    return (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177) || (c >= 0x3D8 && c <= 0x3EF) ||
           (c >= 0x460 && c <= 0x481) || (c >= 0x48A && c <= 0x4BF) || (c >= 0x4D0 && c <= 0x52F);
}
// ... and the other way round.
bool OddUpperBlock(char32_t c) {
    return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E) || (c >= 0x4C1 && c <= 0x4CE);
}
} // namespace

// One code point in, one out, so U+00DF, whose capital is two letters, is returned unchanged.
// Special cases must precede the block tests: U+0131 lies in an even-upper block and would
// otherwise become U+0130.
char32_t Utf8::ToUpper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    if (c < 0x80) return c;
    // U+00F7 is the division sign; subtracting 32 would turn it into the multiplication sign
    // U+00D7.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
    if (c == 0xFF) return 0x178;
    if (c == 0xB5) return 0x39C;
    if (c == 0x131) return 'I';
    if (EvenUpperBlock(c)) return (c % 2) == 1 ? c - 1 : c;
    if (OddUpperBlock(c)) return (c % 2) == 0 ? c - 1 : c;
    if (c == 0x17F) return 'S';
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return c - 32;
    // Final sigma shares its capital with U+03C3, so lowering the result gives U+03C3, not the
    // original. The usual offset would hit the unassigned U+03A2.
    if (c == 0x3C2) return 0x3A3;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (c == 0x4CF) return 0x4C0;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

char32_t Utf8::ToLower(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    if (c < 0x80) return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x178) return 0xFF;
    // Tested before the even-upper block, which would map U+0130 to the dotless U+0131.
    if (c == 0x130) return 'i';
    if (EvenUpperBlock(c)) return (c % 2) == 0 ? c + 1 : c;
    if (OddUpperBlock(c)) return (c % 2) == 1 ? c + 1 : c;
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c == 0x386) return 0x3AC;
    if (c >= 0x388 && c <= 0x38A) return c + 37;
    if (c == 0x38C) return 0x3CC;
    if (c == 0x38E || c == 0x38F) return c + 63;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    // U+04C0 sits just before an odd-upper block and its small letter just after it, so neither
    // offset nor parity links the pair.
    if (c == 0x4C0) return 0x4CF;
    if (c >= 0xFF21 && c <= 0xFF3A) return c + 32;
    return c;
}

// The byte length can change: U+0131 takes two bytes, its capital 'I' one.
std::string Utf8::ToUpperInvariant(std::string_view text) {
    std::u32string decoded = Decode(text);
    for (char32_t& c : decoded) c = ToUpper(c);
    return Encode(decoded);
}

std::string Utf8::ToLowerInvariant(std::string_view text) {
    std::u32string decoded = Decode(text);
    for (char32_t& c : decoded) c = ToLower(c);
    return Encode(decoded);
}

} // namespace Engine::UI
