#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

namespace Engine {

// An axis-aligned rectangle. Screen rectangles are in pixels with the origin at the
// bottom-left corner and y going up.
struct Rect {
    float X = 0.0f;
    float Y = 0.0f;
    float Width = 0.0f;
    float Height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : X(x), Y(y), Width(width), Height(height) {}

    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return X; }
    constexpr float YMin() const { return Y; }
    constexpr float XMax() const { return X + Width; }
    constexpr float YMax() const { return Y + Height; }
    constexpr glm::vec2 Position() const { return {X, Y}; }
    constexpr glm::vec2 Size() const { return {Width, Height}; }
    constexpr glm::vec2 Center() const { return {X + Width * 0.5f, Y + Height * 0.5f}; }
    constexpr bool IsEmpty() const { return !(Width > 0.0f) || !(Height > 0.0f); }

    // Min edges inclusive, max edges exclusive, so neighbouring rectangles never share a point.
    constexpr bool Contains(glm::vec2 point) const {
        return point.x >= XMin() && point.x < XMax() && point.y >= YMin() && point.y < YMax();
    }
    constexpr bool Overlaps(const Rect& other) const {
        return other.XMax() > XMin() && other.XMin() < XMax() && other.YMax() > YMin() && other.YMin() < YMax();
    }
    // The common part; an empty rectangle when they do not overlap.
    static Rect Intersection(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.XMin(), b.XMin());
        const float y0 = std::max(a.YMin(), b.YMin());
        const float x1 = std::min(a.XMax(), b.XMax());
        const float y1 = std::min(a.YMax(), b.YMax());
        if (!(x1 > x0) || !(y1 > y0)) return {x0, y0, 0.0f, 0.0f};
        return MinMax(x0, y0, x1, y1);
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace Engine
