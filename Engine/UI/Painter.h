#pragma once
#include <functional>
#include <vector>

#include <glm/vec2.hpp>

#include "Engine/Render/Rect.h"
#include "Engine/UI/Color.h"
#include "Engine/UI/Texture.h"

namespace Engine::UI {

// What a shape is filled with: one colour, a linear gradient from P0 (colour A) to P1
// (colour B), or a radial gradient from the centre P0 (A) to Radius (B).
struct Paint {
    enum class Kind { Solid, Linear, Radial };
    Kind Type = Kind::Solid;
    Color A = Color::White();
    Color B = Color::White();
    glm::vec2 P0{0.0f};
    glm::vec2 P1{0.0f};
    float Radius = 1.0f;

    static Paint Solid(const Color& color);
    static Paint Linear(glm::vec2 from, const Color& fromColor, glm::vec2 to, const Color& toColor);
    static Paint Radial(glm::vec2 centre, float radius, const Color& inner, const Color& outer);
    Color At(glm::vec2 point) const;
};

// Corner radii in pixels, each corner its own.
struct CornerRadii {
    float BottomLeft = 0, BottomRight = 0, TopRight = 0, TopLeft = 0;
    static CornerRadii All(float radius) { return {radius, radius, radius, radius}; }
    float Max() const;
};

// A shape as a signed distance in pixels (negative inside) and the box it can touch.
struct Shape {
    std::function<float(glm::vec2)> Distance;
    Rect Bounds;

    static Shape RoundedRect(const Rect& rect, const CornerRadii& radii);
    static Shape Disc(glm::vec2 centre, float radius);
    // A band of the given width centred on the circle.
    static Shape Ring(glm::vec2 centre, float radius, float width);
    // A simple or self-touching polygon, filled even-odd.
    static Shape Polygon(std::vector<glm::vec2> points);
    // A thick line with round caps.
    static Shape Line(glm::vec2 from, glm::vec2 to, float width);
    // The band of the given width just inside the shape's edge.
    static Shape Stroke(const Shape& shape, float width);
    // The shape grown (positive) or shrunk by a number of pixels.
    static Shape Grow(const Shape& shape, float amount);
};

// Paints anti-aliased shapes into a texture on the CPU, blending source-over. Pixel
// (x, y) is the texture's, row 0 at the bottom; a pixel's centre is (x + 0.5, y + 0.5).
// Painting is deterministic: the same calls give the same bytes.
class Painter {
public:
    explicit Painter(Texture& target);

    Texture& Target() { return target_; }
    void Clear(Color32 color = {});
    void Fill(const Shape& shape, const Paint& paint);
    // A soft shadow of the shape, blurred over about `blur` pixels and moved by offset.
    void DropShadow(const Shape& shape, float blur, glm::vec2 offset, const Color& color);

    void FillRoundedRect(const Rect& rect, const CornerRadii& radii, const Paint& paint);
    void StrokeRoundedRect(const Rect& rect, const CornerRadii& radii, float width, const Paint& paint);
    void FillDisc(glm::vec2 centre, float radius, const Paint& paint);
    void StrokeRing(glm::vec2 centre, float radius, float width, const Paint& paint);
    void FillPolygon(const std::vector<glm::vec2>& points, const Paint& paint);
    void DrawLine(glm::vec2 from, glm::vec2 to, float width, const Paint& paint);

private:
    void Blend(int x, int y, const Color& color, float coverage);
    template <class CoverageAt>
    void Cover(const Rect& bounds, CoverageAt&& coverageAt, const Paint& paint);

    Texture& target_;
};

} // namespace Engine::UI
