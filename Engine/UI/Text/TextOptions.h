#pragma once
#include <cstdint>

namespace Engine::UI {

// Font style flags of a label.
enum class FontStyles : std::uint32_t {
    Normal = 0,
    Bold = 1,
    Italic = 2,
    Underline = 4,
    LowerCase = 8,
    UpperCase = 16,
    Strikethrough = 64,
};
constexpr FontStyles operator|(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr FontStyles operator&(FontStyles a, FontStyles b) {
    return static_cast<FontStyles>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr bool HasStyle(FontStyles styles, FontStyles flag) { return (styles & flag) != FontStyles::Normal; }

enum class HorizontalAlignment { Left, Center, Right, Justified };
// Midline centres the lines' visual extent rather than their full line boxes.
enum class VerticalAlignment { Top, Middle, Bottom, Midline };

// Where text sits in its rectangle.
enum class TextAlignment {
    TopLeft,
    Top,
    TopRight,
    TopJustified,
    Left,
    Center,
    Right,
    Justified,
    BottomLeft,
    Bottom,
    BottomRight,
    BottomJustified,
    MidlineLeft,
    Midline,
    MidlineRight,
    MidlineJustified,
};

constexpr HorizontalAlignment HorizontalOf(TextAlignment a) {
    return static_cast<HorizontalAlignment>(static_cast<int>(a) % 4);
}
constexpr VerticalAlignment VerticalOf(TextAlignment a) {
    return static_cast<VerticalAlignment>(static_cast<int>(a) / 4);
}

// What happens to text that does not fit: it spills out, ends with "…", or is cut.
enum class TextOverflow { Overflow, Ellipsis, Truncate };

} // namespace Engine::UI
