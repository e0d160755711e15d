#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

namespace Engine::UI {
class RectTransform;
}

namespace TestSupport {

// A screenshot as the renderer reads it back: RGBA rows from the top.
struct Screenshot {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    // Colour at a pixel, x from the left and y from the top, clamped to the picture.
    glm::vec3 At(int x, int yFromTop) const;
    // Writes it as a PNG and prints the path, so it can be looked at.
    void Save(const std::string& path) const;
};

// A box of screen pixels, from the top-left corner.
struct PixelBox {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int Right() const { return Left + Width; }
    int Bottom() const { return Top + Height; }
};

// Where a UI element of a screen-overlay canvas lands on a screen of that height.
PixelBox ScreenBox(const Engine::UI::RectTransform& rect, int screenHeight);

// Contrast ratio of two sRGB colours (1 to 21).
float ContrastRatio(const glm::vec3& a, const glm::vec3& b);
float Luma(const glm::vec3& c);
// Mean colour of the part of a box between two height fractions (0 top, 1 bottom),
// leaving out a margin at the left and right.
glm::vec3 MeanColor(const Screenshot& shot, const PixelBox& box, float fromTop = 0.0f, float toTop = 1.0f,
                    float sideMargin = 0.2f);

// The box's corner pixels show what lies just outside it, while its middle does not: the
// element is drawn rounded rather than as a bare rectangle.
::testing::AssertionResult CornersShowBackdrop(const Screenshot& shot, const PixelBox& box);
// Its upper rows are lighter than its lower rows (the soft top-to-bottom gradient).
::testing::AssertionResult TopLighterThanBottom(const Screenshot& shot, const PixelBox& box);
// The middle of one box is brighter than the middle of another.
::testing::AssertionResult BrighterThan(const Screenshot& shot, const PixelBox& bright, const PixelBox& dark);
// The strongest strokes of the text in the box (its ink pixels' upper tenth of contrast)
// reach the ratio against the background, taken from the box's most common colour.
::testing::AssertionResult TextContrastAtLeast(const Screenshot& shot, const PixelBox& box, float ratio);
// The icon in the box covers between 25% and 95% of it, against the colour at the box's
// corners, in at least two clearly different colours.
::testing::AssertionResult IconReads(const Screenshot& shot, const PixelBox& box);

} // namespace TestSupport
