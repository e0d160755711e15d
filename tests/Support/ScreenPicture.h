#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/vec3.hpp>

namespace TestSupport {

// A read-back frame of Width x Height RGBA pixels, row 0 at the top, with the samplers the
// screen tests check colours by: one pixel, the share of a rectangle that passes a test,
// and a rectangle's mean colour (rectangles in fractions of the screen, from the top).
template <int Width, int Height>
struct ScreenPicture {
    std::vector<std::uint8_t> Pixels;

    glm::vec3 At(int x, int yFromTop) const {
        x = std::clamp(x, 0, Width - 1);
        yFromTop = std::clamp(yFromTop, 0, Height - 1);
        const std::size_t i = (static_cast<std::size_t>(yFromTop) * Width + static_cast<std::size_t>(x)) * 4u;
        return glm::vec3(Pixels[i], Pixels[i + 1], Pixels[i + 2]) / 255.0f;
    }
    template <class Test>
    float Share(float left, float right, float top, float bottom, Test test) const {
        int hits = 0, all = 0;
        ForEach(left, right, top, bottom, [&](const glm::vec3& c) {
            hits += test(c) ? 1 : 0;
            ++all;
        });
        return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
    }
    glm::vec3 Mean(float left, float right, float top, float bottom) const {
        glm::vec3 sum(0.0f);
        int n = 0;
        ForEach(left, right, top, bottom, [&](const glm::vec3& c) {
            sum += c;
            ++n;
        });
        return sum / static_cast<float>(std::max(n, 1));
    }

private:
    template <class Visit>
    void ForEach(float left, float right, float top, float bottom, Visit visit) const {
        for (int y = static_cast<int>(top * Height); y < static_cast<int>(bottom * Height); ++y) {
            for (int x = static_cast<int>(left * Width); x < static_cast<int>(right * Width); ++x) visit(At(x, y));
        }
    }
};

} // namespace TestSupport
