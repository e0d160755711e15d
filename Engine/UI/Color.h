/*
 * Holds colours as bytes or floats and converts between the two. Arithmetic is done channel by
 * channel on the float form, which keeps out-of-range values until ToColor32 clamps them.
 * Conversions only rescale by 255; they apply no gamma curve and leave alpha unmultiplied.
 */
#pragma once
#include <algorithm>
#include <cstdint>

namespace Engine::UI {

// Declared early because Color32::ToColor returns a Color; its body has to wait until Color is
// complete.
struct Color;

// An 8-bit RGBA colour, as stored in mesh vertices and textures.
struct Color32 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color32&) const = default;
    inline Color ToColor() const;
};

// A float RGBA colour. Channels may go above 1: a tint of 1.15 brightens whatever it
// multiplies; only the final pixel is clamped.
struct Color {
    // The default is transparent black, so multiplying by a default Color gives zero in each
    // channel.
    float r = 0, g = 0, b = 0, a = 0;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f) : r(red), g(green), b(blue), a(alpha) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // 0xRRGGBBAA.
    static constexpr Color Hex(std::uint32_t rgba) {
        // 0xFF800040 gives red 1, green 128/255 (about 0.502), blue 0 and alpha 64/255 (about
        // 0.251).
        return {static_cast<float>((rgba >> 24) & 0xFF) / 255.0f, static_cast<float>((rgba >> 16) & 0xFF) / 255.0f,
                static_cast<float>((rgba >> 8) & 0xFF) / 255.0f, static_cast<float>(rgba & 0xFF) / 255.0f};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Scales alpha too; follow with WithAlpha to change brightness alone.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        // Limits t, so 1.5 yields the end colour instead of going past it.
        const float k = std::clamp(t, 0.0f, 1.0f);
        return from + (to - from) * k;
    }

    // Clamped to 0..1 and rounded to bytes.
    constexpr Color32 ToColor32() const {
        auto byte = [](float v) {
            // Clamping comes first because converting an out-of-range float to a byte is
            // undefined. Adding 0.5 rounds: 0.5 becomes 128, and 1 becomes 255.5, cut to 255.
            return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
        };
        return {byte(r), byte(g), byte(b), byte(a)};
    }
};

inline Color Color32::ToColor() const {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

} // namespace Engine::UI
