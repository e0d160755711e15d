/*
 * Works out where a guidance marker goes, using functions that keep no state between calls. Their
 * results chain: a target that fails the visibility test gets a unit direction, the direction is
 * stretched to an inset border, and that point can then be pulled back toward the centre past
 * occupied rectangles. Visibility is tested in 0..1 viewport units, while border points are
 * offsets from the rectangle's centre.
 */
#include "Runtime/UI/Guidance/TutorialGuidanceScreenMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Runtime::UI::Guidance {
namespace {

glm::vec2 Normalized(const glm::vec2& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.00001f ? v / length : glm::vec2(0.0f);
}

float SquaredLength(const glm::vec2& v) { return v.x * v.x + v.y * v.y; }

} // namespace

bool TutorialGuidanceScreenMath::IsVisible(const glm::vec3& v, float padding) {
    // The 0.49 cap keeps a window open around the centre: a padding of 0.6 still accepts
    // 0.49..0.51 instead of rejecting every point.
    const float p = std::clamp(padding, 0.0f, 0.49f);
    return v.z > 0.0f && v.x >= p && v.x <= 1.0f - p && v.y >= p && v.y <= 1.0f - p;
}

glm::vec2 TutorialGuidanceScreenMath::ClampDirectionToRect(const glm::vec2& direction, const glm::vec2& rectSize,
                                                           float edgePadding) {
    const glm::vec2 d = SquaredLength(direction) < 0.0001f ? glm::vec2(0.0f, -1.0f) : direction;
    const glm::vec2 n = Normalized(d);
    // Padding larger than half the rectangle gives zero here, not a negative extent that would
    // flip the point to the opposite side.
    const glm::vec2 half = glm::max(rectSize * 0.5f - edgePadding, glm::vec2(0.0f));
    const float infinity = std::numeric_limits<float>::infinity();
    const float tx = std::abs(n.x) > 0.0001f ? half.x / std::abs(n.x) : infinity;
    const float ty = std::abs(n.y) > 0.0001f ? half.y / std::abs(n.y) : infinity;
    // The nearer border wins. For a 1920x1080 rectangle with padding 52, half is (908, 488);
    // direction (1, 1) gives tx of about 1284 and ty of about 690, so the point is (488, 488) on
    // the top border.
    const float t = std::min(tx, ty);
    return std::isfinite(t) ? n * t : glm::vec2(0.0f);
}

glm::vec2 TutorialGuidanceScreenMath::KeepClearOf(const glm::vec2& position, const std::vector<Engine::Rect>& keepOut,
                                                  float halfSize) {
    const float infinity = std::numeric_limits<float>::infinity();
    const float grow = std::max(0.0f, halfSize);
    // The badge at s x position overlaps a rectangle while s lies strictly between where the
    // line enters and leaves the rectangle grown by the half size; s only ever shrinks.
    const auto entry = [&](const Engine::Rect& r, float s) {
        float from = -infinity, to = infinity;
        const float low[2] = {r.XMin() - grow, r.YMin() - grow};
        const float high[2] = {r.XMax() + grow, r.YMax() + grow};
        const float p[2] = {position.x, position.y};
        for (int axis = 0; axis < 2; ++axis) {
            if (std::abs(p[axis]) < 0.0001f) {
                if (!(low[axis] < 0.0f && 0.0f < high[axis])) return s;
                continue;
            }
            float a = low[axis] / p[axis], b = high[axis] / p[axis];
            if (a > b) std::swap(a, b);
            from = std::max(from, a);
            to = std::min(to, b);
        }
        // Strict bounds let a badge that just touches stay put, so a finished move is not
        // repeated. At (400, 0) with half size 29, a rectangle spanning x 300..500 and y -50..50
        // gives from = 271/400 = 0.6775, which puts the badge at x = 271 with its edge on 300.
        if (!(from < s && s < to)) return s;
        return from > 0.0f ? from : s;
    };
    float s = 1.0f;
    // Each pass leaves one rectangle behind for good, so as many passes as rectangles do.
    for (std::size_t pass = 0; pass <= keepOut.size(); ++pass) {
        bool moved = false;
        for (const Engine::Rect& r : keepOut) {
            if (r.IsEmpty()) continue;
            const float next = entry(r, s);
            if (next < s) {
                s = next;
                moved = true;
            }
        }
        if (!moved) break;
    }
    return position * s;
}

glm::vec2 TutorialGuidanceScreenMath::ScreenDirection(const glm::vec3& v, const glm::vec3& local, float aspect) {
    const glm::vec2 d = v.z > 0.0f ? glm::vec2(v.x - 0.5f, v.y - 0.5f)
                                   : glm::vec2(local.x / std::max(aspect, 0.1f), local.y);
    return SquaredLength(d) > 0.0001f ? Normalized(d) : glm::vec2(0.0f, -1.0f);
}

} // namespace Runtime::UI::Guidance
