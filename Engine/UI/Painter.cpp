/*
 * Rasterises shapes on the CPU by evaluating a signed distance at pixel centres and turning it
 * into coverage. The Shape factories pair a distance function with bounds; Stroke and Grow wrap
 * another shape's function, so they can be nested. Fill and DropShadow choose how distance becomes
 * coverage, Cover walks the clipped bounds, Paint::At supplies the colour and Blend writes the
 * bytes. Bounds must enclose the visible shape, since pixels beyond them and a small margin are
 * not visited.
 */
#include "Engine/UI/Painter.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "Engine/Core/Maths.h"

namespace Engine::UI {

namespace {

using Engine::Math::Clamp01;

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.XMin(), b.XMin()), y0 = std::min(a.YMin(), b.YMin());
    const float x1 = std::max(a.XMax(), b.XMax()), y1 = std::max(a.YMax(), b.YMax());
    return {x0, y0, x1 - x0, y1 - y0};
}

Rect Inflate(const Rect& r, float by) { return {r.X - by, r.Y - by, r.Width + 2 * by, r.Height + 2 * by}; }

// Projects p onto the segment and clamps to its ends. For a = (0, 0), b = (10, 0), p = (13, 4), t
// is 130 / 100 clamped to 1, so the distance is measured to b and is 5. A zero-length segment uses
// t = 0 and acts as a point.
float SegmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0.0f ? Clamp01(glm::dot(p - a, ab) / length2) : 0.0f;
    return glm::length(p - (a + ab * t));
}

} // namespace

Paint Paint::Solid(const Color& color) { return {Kind::Solid, color, color, {}, {}, 1.0f}; }

Paint Paint::Linear(glm::vec2 from, const Color& fromColor, glm::vec2 to, const Color& toColor) {
    return {Kind::Linear, fromColor, toColor, from, to, 1.0f};
}

Paint Paint::Radial(glm::vec2 centre, float radius, const Color& inner, const Color& outer) {
    // The lower bound on the radius keeps the division in At defined when a zero or negative
    // radius is passed.
    return {Kind::Radial, inner, outer, centre, centre, std::max(radius, 1e-3f)};
}

Color Paint::At(glm::vec2 point) const {
    switch (Type) {
    case Kind::Solid:
        return A;
    case Kind::Linear: {
        const glm::vec2 axis = P1 - P0;
        const float length2 = glm::dot(axis, axis);
        // Only the position along the axis counts: from (0, 0) to (10, 0), the point (5, 7) gives
        // 50 / 100 = 0.5. Coinciding end points give t = 0, which is colour A.
        const float t = length2 > 0.0f ? glm::dot(point - P0, axis) / length2 : 0.0f;
        return Color::Lerp(A, B, t);
    }
    case Kind::Radial:
        return Color::Lerp(A, B, glm::length(point - P0) / Radius);
    }
    return A;
}

float CornerRadii::Max() const { return std::max(std::max(BottomLeft, BottomRight), std::max(TopRight, TopLeft)); }

Shape Shape::RoundedRect(const Rect& rect, const CornerRadii& radii) {
    const glm::vec2 centre = rect.Center();
    const glm::vec2 half = rect.Size() * 0.5f;
    // A corner can use at most half the shorter side, so a radius of 30 on a 100x20 rectangle
    // becomes 10 and the ends turn into half circles.
    const float limit = std::min(half.x, half.y);
    const CornerRadii r{std::clamp(radii.BottomLeft, 0.0f, limit), std::clamp(radii.BottomRight, 0.0f, limit),
                        std::clamp(radii.TopRight, 0.0f, limit), std::clamp(radii.TopLeft, 0.0f, limit)};
    return {[centre, half, r](glm::vec2 p) {
                const glm::vec2 q = p - centre;
                const float radius = q.x >= 0 ? (q.y >= 0 ? r.TopRight : r.BottomRight)
                                              : (q.y >= 0 ? r.TopLeft : r.BottomLeft);
                // Measures from a box shrunk by the corner radius, then subtracts that radius
                // again. With half = (50, 10) and radius 10, the sharp corner q = (50, 10) gives d
                // = (10, 10) and a distance of 14.14 - 10 = 4.14, which is outside the rounding.
                const glm::vec2 d = glm::abs(q) - half + glm::vec2(radius);
                const glm::vec2 outside = glm::max(d, glm::vec2(0.0f));
                return glm::length(outside) + std::min(std::max(d.x, d.y), 0.0f) - radius;
            },
            rect};
}

Shape Shape::Disc(glm::vec2 centre, float radius) {
    return {[centre, radius](glm::vec2 p) { return glm::length(p - centre) - radius; },
            {centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}};
}

Shape Shape::Ring(glm::vec2 centre, float radius, float width) {
    const float half = std::max(width, 0.0f) * 0.5f;
    const float outer = radius + half;
    // With radius 20 and width 4, a point 21 from the centre gives |21 - 20| - 2 = -1, inside the
    // band.
    return {[centre, radius, half](glm::vec2 p) { return std::fabs(glm::length(p - centre) - radius) - half; },
            {centre.x - outer, centre.y - outer, 2 * outer, 2 * outer}};
}

Shape Shape::Polygon(std::vector<glm::vec2> points) {
    Rect bounds;
    if (!points.empty()) {
        glm::vec2 lo = points.front(), hi = points.front();
        for (const glm::vec2& p : points) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        bounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return {[points = std::move(points)](glm::vec2 p) {
                // Fewer than three points enclose no area, so the large distance makes the
                // coverage zero.
                if (points.size() < 3) return 1e9f;
                float best = 1e9f;
                bool inside = false;
                for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
                    const glm::vec2 a = points[j], b = points[i];
                    best = std::min(best, SegmentDistance(p, a, b));
                    // Counts the edges crossed by a ray going right from p; an odd count means
                    // inside. The uneven comparison counts a vertex shared by two edges
                    // consistently and rejects horizontal edges, so the division by a.y - b.y is
                    // not reached with zero.
                    if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x)
                        inside = !inside;
                }
                return inside ? -best : best;
            },
            bounds};
}

Shape Shape::Line(glm::vec2 from, glm::vec2 to, float width) {
    const float half = std::max(width, 0.0f) * 0.5f;
    const glm::vec2 lo = glm::min(from, to) - glm::vec2(half), hi = glm::max(from, to) + glm::vec2(half);
    return {[from, to, half](glm::vec2 p) { return SegmentDistance(p, from, to) - half; },
            {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}};
}

Shape Shape::Stroke(const Shape& shape, float width) {
    const float half = std::max(width, 0.0f) * 0.5f;
    // The result is zero at the old edge and again width pixels inside it. For width 4, a distance
    // of -1 becomes |1| - 2 = -1 (painted) and -5 becomes |-3| - 2 = 1 (not painted). Nothing is
    // added outside, so the bounds stay as they were.
    return {[distance = shape.Distance, half](glm::vec2 p) { return std::fabs(distance(p) + half) - half; },
            shape.Bounds};
}

Shape Shape::Grow(const Shape& shape, float amount) {
    // Shrinking keeps the original bounds, which are larger than needed but still enclose the
    // shape.
    return {[distance = shape.Distance, amount](glm::vec2 p) { return distance(p) - amount; },
            Inflate(shape.Bounds, std::max(amount, 0.0f))};
}

Painter::Painter(Texture& target) : target_(target) {}

void Painter::Clear(Color32 color) { target_.Fill(color); }

// The caller must pass x and y inside the target, because the byte index is not checked here, and
// must mark the texture changed afterwards.
void Painter::Blend(int x, int y, const Color& color, float coverage) {
    const float a = Clamp01(color.a) * Clamp01(coverage);
    if (a <= 0.0f) return;
    auto& pixels = target_.MutablePixels();
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(target_.Width()) +
                           static_cast<std::size_t>(x)) * 4u;
    const float dr = pixels[i] / 255.0f, dg = pixels[i + 1] / 255.0f, db = pixels[i + 2] / 255.0f;
    const float da = pixels[i + 3] / 255.0f;
    // Source-over on straight alpha.
    const float outA = a + da * (1.0f - a);
    // Weights each colour by its alpha and divides by the result's alpha. White at 0.5 over opaque
    // black gives 0.5 / 1 = 0.5; over a fully transparent pixel it stays white, so hidden colour
    // does not bleed into edges.
    const auto mix = [&](float s, float d) { return outA > 0.0f ? (s * a + d * da * (1.0f - a)) / outA : 0.0f; };
    const Color out{mix(Clamp01(color.r), dr), mix(Clamp01(color.g), dg), mix(Clamp01(color.b), db), outA};
    const Color32 bytes = out.ToColor32();
    pixels[i] = bytes.r;
    pixels[i + 1] = bytes.g;
    pixels[i + 2] = bytes.b;
    pixels[i + 3] = bytes.a;
}

template <class CoverageAt>
void Painter::Cover(const Rect& bounds, CoverageAt&& coverageAt, const Paint& paint) {
    // The margin takes in edge pixels whose centres lie just outside the bounds but still receive
    // partial coverage.
    const Rect area = Inflate(bounds, 1.5f);
    // Clipping to the texture here is what keeps Blend's indices in range; shapes may hang over
    // the border or miss it entirely.
    const int x0 = std::max(0, static_cast<int>(std::floor(area.XMin())));
    const int y0 = std::max(0, static_cast<int>(std::floor(area.YMin())));
    const int x1 = std::min(target_.Width(), static_cast<int>(std::ceil(area.XMax())));
    const int y1 = std::min(target_.Height(), static_cast<int>(std::ceil(area.YMax())));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float coverage = coverageAt(p);
            if (coverage <= 0.0f) continue;
            Blend(x, y, paint.At(p), coverage);
        }
    }
    target_.MarkChanged();
}

void Painter::Fill(const Shape& shape, const Paint& paint) {
    if (!shape.Distance) return;
    // The edge becomes a ramp one pixel wide: a centre on the edge gets 0.5, one 0.25 inside gets
    // 0.75, and one at least 0.5 outside gets nothing.
    Cover(shape.Bounds, [&](glm::vec2 p) { return Clamp01(0.5f - shape.Distance(p)); }, paint);
}

void Painter::DropShadow(const Shape& shape, float blur, glm::vec2 offset, const Color& color) {
    if (!shape.Distance) return;
    // The deviation is half the blur and at least 0.25, so the division below is defined. A blur
    // of 8 gives 4 and widens the bounds by 12 on each side, where the coverage has dropped to
    // about 0.001.
    const float sigma = std::max(blur, 0.5f) * 0.5f;
    const Rect moved{shape.Bounds.X + offset.x, shape.Bounds.Y + offset.y, shape.Bounds.Width, shape.Bounds.Height};
    Cover(Union(moved, Inflate(moved, 3.0f * sigma)),
          [&](glm::vec2 p) {
              // A Gaussian blur of an edge falls off as the complementary error function.
              return 0.5f * std::erfc(shape.Distance(p - offset) / (sigma * 1.41421356f));
          },
          Paint::Solid(color));
}

void Painter::FillRoundedRect(const Rect& rect, const CornerRadii& radii, const Paint& paint) {
    Fill(Shape::RoundedRect(rect, radii), paint);
}

// The border lies within rect, whereas StrokeRing centres its band on the given radius and reaches
// half the width beyond it.
void Painter::StrokeRoundedRect(const Rect& rect, const CornerRadii& radii, float width, const Paint& paint) {
    Fill(Shape::Stroke(Shape::RoundedRect(rect, radii), width), paint);
}

void Painter::FillDisc(glm::vec2 centre, float radius, const Paint& paint) { Fill(Shape::Disc(centre, radius), paint); }

void Painter::StrokeRing(glm::vec2 centre, float radius, float width, const Paint& paint) {
    Fill(Shape::Ring(centre, radius, width), paint);
}

void Painter::FillPolygon(const std::vector<glm::vec2>& points, const Paint& paint) {
    Fill(Shape::Polygon(points), paint);
}

void Painter::DrawLine(glm::vec2 from, glm::vec2 to, float width, const Paint& paint) {
    Fill(Shape::Line(from, to, width), paint);
}

} // namespace Engine::UI
