/*
 * Draws a stick figure as a flat mesh from two fixed tables of strokes, one per pose, and a head
 * shared by both. OnPopulateMesh clears the old mesh, then hands the current rectangle and colour
 * to a Painter, which scales the tables' fractions to the rectangle and appends discs and lines.
 * Everything goes into the one vertex list, so each shape notes its first index before adding
 * vertices.
 */
#include "Runtime/UI/Mobile/MovementIconGraphic.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/vec2.hpp>

#include "Engine/UI/Graphics/VertexHelper.h"

namespace Runtime::UI::Mobile {

namespace {

// Two end points as fractions of the rectangle, and a full thickness as a fraction of its width.
struct Stroke {
    float x1, y1, x2, y2, size;
};

constexpr glm::vec2 HeadCentre{0.59f, 0.81f};
constexpr float HeadRadius = 0.082f;

// Strokes join only by repeating a point: 0.49, 0.44 ends the first stroke and starts two others,
// so moving a joint means changing each copy.
constexpr Stroke JumpStrokes[] = {
    {0.55f, 0.68f, 0.49f, 0.44f, 0.09f},  {0.54f, 0.64f, 0.32f, 0.73f, 0.065f}, {0.32f, 0.73f, 0.22f, 0.90f, 0.06f},
    {0.54f, 0.64f, 0.74f, 0.81f, 0.065f}, {0.74f, 0.81f, 0.80f, 0.96f, 0.06f},  {0.49f, 0.44f, 0.29f, 0.33f, 0.08f},
    {0.29f, 0.33f, 0.16f, 0.48f, 0.07f},  {0.49f, 0.44f, 0.62f, 0.26f, 0.08f},  {0.62f, 0.26f, 0.82f, 0.30f, 0.07f},
    // The ground.
    {0.20f, 0.08f, 0.80f, 0.08f, 0.04f},
};

constexpr Stroke RunStrokes[] = {
    {0.53f, 0.67f, 0.43f, 0.44f, 0.10f},  {0.52f, 0.65f, 0.70f, 0.53f, 0.065f}, {0.70f, 0.53f, 0.85f, 0.66f, 0.06f},
    {0.51f, 0.65f, 0.32f, 0.65f, 0.065f}, {0.32f, 0.65f, 0.21f, 0.49f, 0.06f},  {0.43f, 0.44f, 0.66f, 0.34f, 0.08f},
    {0.66f, 0.34f, 0.58f, 0.12f, 0.07f},  {0.43f, 0.44f, 0.29f, 0.21f, 0.08f},  {0.29f, 0.21f, 0.10f, 0.28f, 0.07f},
    // Speed lines.
    {0.06f, 0.80f, 0.31f, 0.80f, 0.035f}, {0.02f, 0.70f, 0.20f, 0.70f, 0.035f},
};

class Painter {
public:
    Painter(Engine::UI::VertexHelper& vh, const Engine::Rect& rect, Engine::UI::Color32 color)
        : vh_(vh), rect_(rect), color_(color) {}

    glm::vec2 Point(float x, float y) const { return {rect_.X + x * rect_.Width, rect_.Y + y * rect_.Height}; }
    // Scales by width alone, so discs stay round in a rectangle that is not square, while Point
    // stretches the layout. At 100 by 100 the head is centred 59, 81 from the corner with radius
    // 8.2.
    float Size(float s) const { return s * rect_.Width; }

    // A fan of a centre vertex and 21 rim vertices.
    void Disc(glm::vec2 centre, float radius) {
        const int first = vh_.CurrentVertCount();
        vh_.AddVert({centre.x, centre.y, 0.0f}, color_, {0.0f, 0.0f});
        for (int k = 0; k <= 20; ++k) {
            const float angle = static_cast<float>(k) * glm::pi<float>() / 10.0f;
            vh_.AddVert({centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius, 0.0f}, color_,
                        {0.0f, 0.0f});
            // Rim vertex k has index first + 1 + k, so this joins the centre to rim vertices k - 1
            // and k. The rim steps by 18 degrees, and k = 20 repeats the first point to close the
            // disc.
            if (k > 0) vh_.AddTriangle(first, first + k, first + k + 1);
        }
    }

    void Line(glm::vec2 a, glm::vec2 b, float width) {
        const glm::vec2 along = b - a;
        const float length = std::sqrt(along.x * along.x + along.y * along.y);
        const float half = width * 0.5f;
        // A line of no length would divide by zero below; it is drawn as its end discs only.
        if (length > 0.0f) {
            // The direction turned a quarter and scaled to half the width. From 0, 0 to 10, 0 with
            // width 4 it is 0, 2, giving corners 0, 2 then 10, 2 then 10, -2 then 0, -2.
            const glm::vec2 normal = glm::vec2(-along.y, along.x) / length * half;
            const int first = vh_.CurrentVertCount();
            for (const glm::vec2 corner : {a + normal, b + normal, b - normal, a - normal}) {
                vh_.AddVert({corner.x, corner.y, 0.0f}, color_, {0.0f, 0.0f});
            }
            vh_.AddTriangle(first, first + 1, first + 2);
            vh_.AddTriangle(first + 2, first + 3, first);
        }
        Disc(a, half);
        Disc(b, half);
    }

private:
    Engine::UI::VertexHelper& vh_;
    Engine::Rect rect_;
    Engine::UI::Color32 color_;
};

} // namespace

MovementIconGraphic::MovementIconGraphic() { SetRaycastTarget(false); }

void MovementIconGraphic::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    Painter paint(vh, GetPixelAdjustedRect(), VertexColor());
    paint.Disc(paint.Point(HeadCentre.x, HeadCentre.y), paint.Size(HeadRadius));
    // Generic because the two tables differ in length and so in type; the reference keeps the
    // array size that the loop needs.
    auto draw = [&paint](const auto& strokes) {
        for (const Stroke& s : strokes) paint.Line(paint.Point(s.x1, s.y1), paint.Point(s.x2, s.y2), paint.Size(s.size));
    };
    if (IsJump) {
        draw(JumpStrokes);
    } else {
        draw(RunStrokes);
    }
}

} // namespace Runtime::UI::Mobile
