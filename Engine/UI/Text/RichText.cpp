/*
 * Turns marked-up UTF-8 text into code points, a style index for each one and a table of distinct
 * styles. Parse walks the text once. Recognised tags only change running state, and each shown
 * character is stored with the style that state gives at that moment. Counters track bold, italic,
 * underline and strikethrough, while size, colour, alpha and case have a stack each, so tags may
 * nest or overlap. Anything that does not parse as a tag comes out as ordinary characters.
 */
#include "Engine/UI/Text/RichText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "Engine/UI/Text/Utf8.h"

namespace Engine::UI {

namespace {

// The cast to unsigned char is required: std::tolower is undefined for negative values, which the
// bytes of non-ASCII UTF-8 are where char is signed.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips spaces and both kinds of quote in any mix, so "red" in quotes reads as red; the quotes
// need not match. The result points into the caller's buffer.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\'')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"' || s.back() == '\'')) s.remove_suffix(1);
    return s;
}

// Accepts a number only if it fills the whole string, and leaves out untouched on failure.
bool ParseFloat(std::string_view s, float& out) {
    if (s.empty()) return false;
    // strtof needs a terminated string, and the view usually ends in the middle of a tag.
    std::string copy(s);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    // Refuses trailing characters, as in "12abc", and also "inf" and "nan", which strtof itself
    // accepts.
    if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

} // namespace

// Reads # followed by 3, 4, 6 or 8 hex digits, or one of the names below in any case. On failure
// color keeps its old value.
bool RichText::ParseColor(std::string_view value, Color& color) {
    value = Trim(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        value.remove_prefix(1);
        std::uint32_t digits[8];
        // This check also keeps the loop below inside digits.
        if (value.size() != 3 && value.size() != 4 && value.size() != 6 && value.size() != 8) return false;
        for (std::size_t i = 0; i < value.size(); ++i) {
            const int d = HexDigit(value[i]);
            if (d < 0) return false;
            digits[i] = static_cast<std::uint32_t>(d);
        }
        auto channel = [&](std::size_t i, bool shortForm) {
            // A short digit stands for itself doubled: F gives 15 * 17 = 255 and 8 gives 136, the
            // same as 88. In the long form, 80 gives 8 * 16 + 0 = 128.
            const std::uint32_t v = shortForm ? digits[i] * 17 : digits[i * 2] * 16 + digits[i * 2 + 1];
            return static_cast<float>(v) / 255.0f;
        };
        const bool shortForm = value.size() <= 4;
        const bool hasAlpha = value.size() == 4 || value.size() == 8;
        color = Color(channel(0, shortForm), channel(1, shortForm), channel(2, shortForm),
                      hasAlpha ? channel(3, shortForm) : 1.0f);
        return true;
    }
    static const std::pair<const char*, std::uint32_t> named[] = {
        {"black", 0x000000FF},  {"blue", 0x0000FFFF},   {"green", 0x00FF00FF}, {"orange", 0xFF8000FF},
        {"purple", 0xA020F0FF}, {"red", 0xFF0000FF},    {"white", 0xFFFFFFFF}, {"yellow", 0xFFFF00FF},
        {"grey", 0x808080FF},   {"gray", 0x808080FF},
    };
    const std::string name = Lower(value);
    for (const auto& [key, rgba] : named) {
        if (name == key) {
            color = Color::Hex(rgba);
            return true;
        }
    }
    return false;
}

// With richText false, every character except carriage returns is kept as written and gets style
// 0.
RichText RichText::Parse(std::string_view text, bool richText) {
    RichText result;
    // Style 0 is the plain style, so currentIndex is valid before the first character is stored.
    result.Styles.push_back({});
    const std::u32string chars = Utf8::Decode(text);
    result.Characters.reserve(chars.size());
    result.StyleOf.reserve(chars.size());

    RichTextStyle current;
    // Whole styles are pushed, but a closing tag restores only the fields its own tag sets. After
    // <size=20><color=red></size> the text is therefore still red.
    std::vector<RichTextStyle> sizeStack, colorStack, alphaStack, caseStack;
    // Counts rather than flags, so in <b><b>x</b>y</b> the y is still bold.
    int bold = 0, italic = 0, underline = 0, strike = 0;
    bool noparse = false;
    std::uint16_t currentIndex = 0;

    // Finds the running style in the table, trying the last index first because neighbouring
    // characters mostly share a style, and appends it if it is new.
    auto styleIndex = [&]() -> std::uint16_t {
        RichTextStyle s = current;
        s.Bold = bold > 0;
        s.Italic = italic > 0;
        s.Underline = underline > 0;
        s.Strikethrough = strike > 0;
        if (result.Styles[currentIndex] == s) return currentIndex;
        for (std::size_t i = 0; i < result.Styles.size(); ++i) {
            if (result.Styles[i] == s) return currentIndex = static_cast<std::uint16_t>(i);
        }
        // Indices are stored in 16 bits. Once the table is full, new styles fall back to the last
        // index used.
        if (result.Styles.size() >= 0xFFFF) return currentIndex;
        result.Styles.push_back(s);
        return currentIndex = static_cast<std::uint16_t>(result.Styles.size() - 1);
    };
    // The style is looked up only when a character is stored, so tags with nothing between them
    // add no styles. Case is applied here, which means Characters already holds the shown form.
    auto emit = [&](char32_t c) {
        const std::uint16_t index = styleIndex();
        const int caseMode = result.Styles[index].Case;
        if (caseMode == 1) c = Utf8::ToUpper(c);
        if (caseMode == 2) c = Utf8::ToLower(c);
        result.Characters.push_back(c);
        result.StyleOf.push_back(index);
    };

    for (std::size_t i = 0; i < chars.size(); ++i) {
        const char32_t c = chars[i];
        // Dropped so that a CR LF pair makes one line break.
        if (c == '\r') continue;
        if (!richText || c != '<') {
            emit(c);
            continue;
        }
        // Without a later '>' this cannot be a tag, so the '<' is plain text.
        const std::size_t close = chars.find(U'>', i + 1);
        if (close == std::u32string::npos) {
            emit(c);
            continue;
        }
        const std::string tag = Utf8::Encode(std::u32string_view(chars).substr(i + 1, close - i - 1));
        const bool closing = !tag.empty() && tag.front() == '/';
        std::string_view body(tag);
        if (closing) body.remove_prefix(1);
        std::string_view name = body, value;
        if (const auto eq = body.find('='); eq != std::string_view::npos) {
            name = body.substr(0, eq);
            value = body.substr(eq + 1);
        }
        const std::string key = Lower(Trim(name));
        // Until </noparse>, each '<' is shown and scanning goes on with the very next character.
        if (noparse) {
            if (closing && key == "noparse") {
                noparse = false;
                i = close;
            } else {
                emit(c);
            }
            continue;
        }
        bool handled = true;
        if (key == "b") {
            // Stopping at zero keeps a stray </b> from cancelling a later <b>; the stray tag
            // itself is still swallowed.
            bold = closing ? std::max(0, bold - 1) : bold + 1;
        } else if (key == "i") {
            italic = closing ? std::max(0, italic - 1) : italic + 1;
        } else if (key == "u") {
            underline = closing ? std::max(0, underline - 1) : underline + 1;
        } else if (key == "s") {
            strike = closing ? std::max(0, strike - 1) : strike + 1;
        } else if (key == "br" && !closing) {
            // The break goes through emit and so takes the current size, which counts towards the
            // height of its line.
            emit(U'\n');
        } else if (key == "noparse" && !closing) {
            noparse = true;
        } else if (key == "size") {
            if (closing) {
                if (!sizeStack.empty()) {
                    current.Size = sizeStack.back().Size;
                    current.SizeScale = sizeStack.back().SizeScale;
                    current.SizeOffset = sizeStack.back().SizeOffset;
                    sizeStack.pop_back();
                }
            } else {
                std::string_view v = Trim(value);
                float number = 0;
                // Worked out on a copy, so a bad value leaves the running style alone.
                RichTextStyle next = current;
                // For "150%" the scale becomes 1.5, and a base size of 36 resolves to 54. It
                // replaces an enclosing scale rather than multiplying it.
                if (!v.empty() && v.back() == '%' && ParseFloat(v.substr(0, v.size() - 1), number)) {
                    next.Size = 0;
                    next.SizeScale = number / 100.0f;
                    next.SizeOffset = 0;
                } else if (!v.empty() && (v.front() == '+' || v.front() == '-') && ParseFloat(v, number)) {
                    // "+4" on a base size of 36 resolves to 40 and "-4" to 32, because strtof
                    // reads the sign as well.
                    next.Size = 0;
                    next.SizeScale = 1.0f;
                    next.SizeOffset = number;
                } else {
                    if (v.size() > 2 && Lower(v.substr(v.size() - 2)) == "px") v.remove_suffix(2);
                    // Zero is refused because Resolve takes a Size of 0 to mean that none is set.
                    if (ParseFloat(v, number) && number > 0) {
                        next.Size = number;
                    } else {
                        handled = false;
                    }
                }
                if (handled) {
                    sizeStack.push_back(current);
                    current.Size = next.Size;
                    current.SizeScale = next.SizeScale;
                    current.SizeOffset = next.SizeOffset;
                }
            }
        } else if (key == "color" || key == "colour") {
            if (closing) {
                if (!colorStack.empty()) {
                    current.HasColor = colorStack.back().HasColor;
                    current.Tint = colorStack.back().Tint;
                    colorStack.pop_back();
                }
            } else {
                Color parsed;
                if (RichText::ParseColor(value, parsed)) {
                    colorStack.push_back(current);
                    current.HasColor = true;
                    current.Tint = parsed;
                } else {
                    handled = false;
                }
            }
        } else if (key == "alpha") {
            if (closing) {
                if (!alphaStack.empty()) {
                    current.AlphaScale = alphaStack.back().AlphaScale;
                    alphaStack.pop_back();
                }
            } else {
                std::string_view v = Trim(value);
                // Exactly two hex digits after the #: "#80" gives 128 / 255, about 0.5. The value
                // replaces that of an enclosing alpha tag.
                if (v.size() == 3 && v.front() == '#' && HexDigit(v[1]) >= 0 && HexDigit(v[2]) >= 0) {
                    alphaStack.push_back(current);
                    current.AlphaScale = static_cast<float>(HexDigit(v[1]) * 16 + HexDigit(v[2])) / 255.0f;
                } else {
                    handled = false;
                }
            }
        } else if (key == "uppercase" || key == "allcaps" || key == "lowercase") {
            // The three names share one stack, so any of their closing tags ends the innermost
            // case tag.
            if (closing) {
                if (!caseStack.empty()) {
                    current.Case = caseStack.back().Case;
                    caseStack.pop_back();
                }
            } else {
                caseStack.push_back(current);
                current.Case = key == "lowercase" ? 2 : 1;
            }
        } else {
            // Unknown names land here, as do </br> and a </noparse> with nothing to close.
            handled = false;
        }
        // Only the '<' is stored and the rest is scanned again, so a real tag further on still
        // works: in "a < b <b>c" the first '<' is shown and the c is bold.
        if (!handled) {
            emit(c);
            continue;
        }
        // Moves to the '>'; the loop's own increment then steps past it.
        i = close;
    }
    return result;
}

std::string RichText::PlainText() const { return Utf8::Encode(Characters); }

} // namespace Engine::UI
