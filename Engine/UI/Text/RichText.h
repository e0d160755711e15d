#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Engine/UI/Color.h"

namespace Engine::UI {

// The style a run of characters carries after rich-text tags.
struct RichTextStyle {
    // Absolute size in UI units, or <= 0 to use the label's size times SizeScale.
    float Size = 0.0f;
    float SizeScale = 1.0f;
    float SizeOffset = 0.0f;
    bool HasColor = false;
    Color Tint = Color::White();
    float AlphaScale = 1.0f;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strikethrough = false;
    // 0 none, 1 upper case, 2 lower case.
    int Case = 0;

    float Resolve(float baseSize) const { return Size > 0 ? Size : baseSize * SizeScale + SizeOffset; }
    bool operator==(const RichTextStyle&) const = default;
};

// Text split into characters and styles. Tags are case-insensitive: <b>, <i>, <u>, <s>,
// <size=N> (units), <size=N%>, <size=+N>/<size=-N>, <color=#RGB[A]|#RRGGBB[AA]|name>,
// <alpha=#AA>, <uppercase>, <lowercase>, <br>, <noparse>, each with its closing tag.
// Anything else in angle brackets is shown as written.
class RichText {
public:
    std::u32string Characters;
    // Index into Styles for each character.
    std::vector<std::uint16_t> StyleOf;
    std::vector<RichTextStyle> Styles;

    static RichText Parse(std::string_view text, bool richText);
    // The characters without the tags.
    std::string PlainText() const;
    static bool ParseColor(std::string_view value, Color& color);
};

} // namespace Engine::UI
