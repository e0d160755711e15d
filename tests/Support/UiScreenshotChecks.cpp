/*
 * Turns a rendered frame into pass or fail answers about how a UI element looks. A check takes a
 * screenshot and a box, usually one that ScreenBox derived from a rect transform, samples pixels
 * through Screenshot::At, and returns a gtest assertion result whose failure text names the box
 * and the measured values. Colours are floats from 0 to 1 per channel, so the distance thresholds
 * are in that scale. Nothing is kept between calls, so checks can run in any order on one shot.
 */
#include "Support/UiScreenshotChecks.h"
#include "Support/TestPictures.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <sstream>

#include <glm/geometric.hpp>

#include "Engine/Backends/GL/PngFile.h"
#include "Engine/UI/RectTransform.h"

namespace TestSupport {

namespace {

std::string Describe(const PixelBox& box) {
    std::ostringstream out;
    out << "box (" << box.Left << ", " << box.Top << ") " << box.Width << "x" << box.Height;
    return out.str();
}

std::string Describe(const glm::vec3& c) {
    std::ostringstream out;
    out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return out.str();
}

// Decodes one sRGB channel to linear light: a straight segment near black, a power curve above it.
// The luminance weights hold only for linear values.
float Channel(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

float RelativeLuminance(const glm::vec3& c) {
    return 0.2126f * Channel(c.r) + 0.7152f * Channel(c.g) + 0.0722f * Channel(c.b);
}

} // namespace

// Clamping lets callers probe just outside a box at the screen edge: the nearest edge pixel
// answers instead of an out-of-range read. The picture must have at least one pixel.
glm::vec3 Screenshot::At(int x, int yFromTop) const {
    x = std::clamp(x, 0, Width - 1);
    yFromTop = std::clamp(yFromTop, 0, Height - 1);
    // Widened before multiplying so a large picture cannot overflow int. There are four bytes per
    // pixel and alpha is ignored: at Width 100, pixel (3, 2) starts at byte (200 + 3) * 4 = 812.
    const std::size_t i = (static_cast<std::size_t>(yFromTop) * static_cast<std::size_t>(Width) +
                           static_cast<std::size_t>(x)) * 4u;
    return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
}

void Screenshot::Save(const std::string& path) const {
    Engine::PngFile::Write(path, Width, Height, Pixels);
    std::cout << "[ PNG      ] " << path << "\n";
    TestPictures::Written(path);
}

// World y grows upwards and picture rows grow downwards, so the upper edge y1 gives the top. On a
// 720-high screen, y0 = 100 and y1 = 150 become top 570 and bottom 620. Edges are rounded rather
// than the size, so boxes sharing an edge stay flush.
PixelBox ScreenBox(const Engine::UI::RectTransform& rect, int screenHeight) {
    const auto corners = rect.GetWorldCorners();
    const float x0 = corners[0].x, y0 = corners[0].y, x1 = corners[2].x, y1 = corners[2].y;
    const int left = static_cast<int>(std::lround(x0)), right = static_cast<int>(std::lround(x1));
    const int top = static_cast<int>(std::lround(static_cast<float>(screenHeight) - y1));
    const int bottom = static_cast<int>(std::lround(static_cast<float>(screenHeight) - y0));
    return {left, top, right - left, bottom - top};
}

// Argument order does not matter, as the lighter colour is always the numerator. The 0.05 keeps
// black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
float ContrastRatio(const glm::vec3& a, const glm::vec3& b) {
    const float la = RelativeLuminance(a), lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// Weights the encoded channels directly, without Channel's decoding, so its values must not be
// mixed with the luminance behind ContrastRatio.
float Luma(const glm::vec3& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

glm::vec3 MeanColor(const Screenshot& shot, const PixelBox& box, float fromTop, float toTop, float sideMargin) {
    // The margin is cut from both sides: Left 10, Width 100 and margin 0.2 sample columns 30 to
    // 89.
    const int x0 = box.Left + static_cast<int>(static_cast<float>(box.Width) * sideMargin);
    const int x1 = box.Right() - static_cast<int>(static_cast<float>(box.Width) * sideMargin);
    const int y0 = box.Top + static_cast<int>(static_cast<float>(box.Height) * fromTop);
    // Keeps at least one row when a thin box truncates both fractions to the same row; the column
    // loop does the same for width.
    const int y1 = std::max(y0 + 1, box.Top + static_cast<int>(static_cast<float>(box.Height) * toTop));
    glm::vec3 sum(0.0f);
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < std::max(x0 + 1, x1); ++x) {
            sum += shot.At(x, y);
            ++n;
        }
    }
    return sum / static_cast<float>(std::max(1, n));
}

::testing::AssertionResult CornersShowBackdrop(const Screenshot& shot, const PixelBox& box) {
    // Averages only the central tenth in each direction, away from the edges and corners.
    const glm::vec3 middle = MeanColor(shot, box, 0.45f, 0.55f, 0.45f);
    const struct {
        int X, Y, Dx, Dy;
    } corners[] = {{box.Left, box.Top, -1, -1},
                   {box.Right() - 1, box.Top, 1, -1},
                   {box.Left, box.Bottom() - 1, -1, 1},
                   {box.Right() - 1, box.Bottom() - 1, 1, 1}};
    // Each corner pixel is compared with one two pixels further out diagonally. The box needs some
    // screen around it, because At clamps and would otherwise return the corner pixel itself.
    for (const auto& c : corners) {
        const glm::vec3 corner = shot.At(c.X, c.Y);
        const glm::vec3 outside = shot.At(c.X + 2 * c.Dx, c.Y + 2 * c.Dy);
        // The distance spans all three channels: a grey shift of 0.06 per channel gives about 0.10
        // and passes, 0.07 gives about 0.12 and fails.
        if (glm::length(corner - outside) > 0.12f)
            return ::testing::AssertionFailure() << Describe(box) << ": corner (" << c.X << ", " << c.Y << ") is "
                                                 << Describe(corner) << ", not the backdrop " << Describe(outside)
                                                 << ": a bare rectangle?";
    }
    if (glm::length(middle - shot.At(box.Left - 2, box.Top - 2)) < 0.05f)
        return ::testing::AssertionFailure() << Describe(box) << ": its middle looks like the backdrop: nothing drawn?";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult TopLighterThanBottom(const Screenshot& shot, const PixelBox& box) {
    // The two bands stop short of the box's upper and lower edges, so a border there does not
    // decide the result.
    const float top = Luma(MeanColor(shot, box, 0.12f, 0.25f, 0.3f));
    const float bottom = Luma(MeanColor(shot, box, 0.75f, 0.88f, 0.3f));
    // The margin is slightly more than one 8-bit step (1/255 is about 0.004), so a flat fill
    // fails.
    if (top > bottom + 0.005f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(box) << ": top rows luma " << top << ", bottom rows " << bottom;
}

::testing::AssertionResult BrighterThan(const Screenshot& shot, const PixelBox& bright, const PixelBox& dark) {
    // Both boxes are sampled over the same band, 10% to 30% down, so a vertical gradient affects
    // them alike.
    const float a = Luma(MeanColor(shot, bright, 0.1f, 0.3f, 0.1f));
    const float b = Luma(MeanColor(shot, dark, 0.1f, 0.3f, 0.1f));
    if (a > b + 0.01f) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(bright) << " (luma " << a << ") is not brighter than "
                                         << Describe(dark) << " (luma " << b << ")";
}

::testing::AssertionResult TextContrastAtLeast(const Screenshot& shot, const PixelBox& box, float ratio) {
    std::map<std::uint32_t, int> counts;
    // Packs five bits per channel so that nearly equal shades count as one colour; white becomes
    // 32767.
    const auto key = [](const glm::vec3& c) {
        return static_cast<std::uint32_t>(c.r * 31.0f) << 10 | static_cast<std::uint32_t>(c.g * 31.0f) << 5 |
               static_cast<std::uint32_t>(c.b * 31.0f);
    };
    for (int y = box.Top; y < box.Bottom(); ++y)
        for (int x = box.Left; x < box.Right(); ++x) ++counts[key(shot.At(x, y))];
    // A box without width or height counts no pixels, and max_element below would then return an
    // end iterator that must not be dereferenced.
    if (counts.empty()) return ::testing::AssertionFailure() << Describe(box) << ": empty";
    const std::uint32_t common =
        std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
    // The key is coarse, so the true background is the mean of the pixels that share the winning
    // key.
    glm::vec3 background(0.0f);
    int n = 0;
    for (int y = box.Top; y < box.Bottom(); ++y) {
        for (int x = box.Left; x < box.Right(); ++x) {
            if (key(shot.At(x, y)) != common) continue;
            background += shot.At(x, y);
            ++n;
        }
    }
    // n is at least 1, because the winning key came from these same pixels.
    background /= static_cast<float>(n);
    std::vector<float> ink;
    for (int y = box.Top; y < box.Bottom(); ++y) {
        for (int x = box.Left; x < box.Right(); ++x) {
            const glm::vec3 c = shot.At(x, y);
            // Pixels close to the background are left out, so the percentile below describes the
            // strokes and not the fill.
            if (glm::length(c - background) > 0.15f) ink.push_back(ContrastRatio(c, background));
        }
    }
    if (ink.size() < 20) return ::testing::AssertionFailure() << Describe(box) << ": no text drawn";
    std::sort(ink.begin(), ink.end());
    // Blended stroke edges have low contrast, so the value nine tenths up the sorted list is used:
    // with 200 ink pixels, index 180. A few extreme pixels cannot pass the check alone.
    const float strong = ink[ink.size() * 9 / 10];
    if (strong >= ratio) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << Describe(box) << ": text reaches " << strong << ":1 against "
                                         << Describe(background) << ", wanted " << ratio << ":1";
}

::testing::AssertionResult IconReads(const Screenshot& shot, const PixelBox& box) {
    // The mean of the four corner pixels stands for the background, so the icon must leave the
    // box's corners free.
    const glm::vec3 background = (shot.At(box.Left, box.Top) + shot.At(box.Right() - 1, box.Top) +
                                  shot.At(box.Left, box.Bottom() - 1) + shot.At(box.Right() - 1, box.Bottom() - 1)) *
                                 0.25f;
    int covered = 0, total = 0;
    // Keyed by colour class, 0 to 63. The factor 3.99 keeps a full channel at level 3: (1.0, 0.5,
    // 0.0) gives 3 * 16 + 1 * 4 + 0 = 52.
    std::map<int, int> hues;
    for (int y = box.Top; y < box.Bottom(); ++y) {
        for (int x = box.Left; x < box.Right(); ++x) {
            ++total;
            const glm::vec3 c = shot.At(x, y);
            if (glm::length(c - background) <= 0.12f) continue;
            ++covered;
            // Coarse colour classes: four levels per channel.
            const int k = static_cast<int>(c.r * 3.99f) * 16 + static_cast<int>(c.g * 3.99f) * 4 +
                          static_cast<int>(c.b * 3.99f);
            ++hues[k];
        }
    }
    const float coverage = static_cast<float>(covered) / static_cast<float>(std::max(1, total));
    // Too little coverage means a missing or tiny icon, too much a box filled almost edge to edge.
    if (coverage < 0.25f || coverage > 0.95f)
        return ::testing::AssertionFailure() << Describe(box) << ": the icon covers " << coverage * 100.0f << "%";
    int strong = 0;
    // A class counts only with at least a twentieth of the covered pixels, so blended edge shades
    // do not pass as colours: of 1000 covered pixels it needs 50.
    for (const auto& [k, count] : hues) strong += count >= covered / 20 ? 1 : 0;
    // The dark outline is one class; at least one more colour must carry the picture.
    if (strong < 3)
        return ::testing::AssertionFailure() << Describe(box) << ": only " << strong << " colour classes";
    return ::testing::AssertionSuccess();
}

} // namespace TestSupport
