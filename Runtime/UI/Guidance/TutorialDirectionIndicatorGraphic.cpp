/*
 * Builds the badge mesh from flat-coloured triangles in three layers: a full disc in the arrow
 * colour, a smaller one in the background colour that leaves a ring showing, and the arrow on top.
 * The order of the calls is the layering, so the arrow has to come last.
 */
#include "Runtime/UI/Guidance/TutorialDirectionIndicatorGraphic.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "Engine/UI/Graphics/VertexHelper.h"

namespace Runtime::UI::Guidance {
namespace {

using Engine::UI::Color32;
using Engine::UI::VertexHelper;

// A centre vertex and a closed fan of rim vertices, the last on top of the first.
void AddDisc(VertexHelper& vh, const glm::vec2& c, float radius, Color32 color) {
    // Indices start from what the helper already holds, which lets both discs and the arrow share
    // one mesh.
    const int centre = vh.CurrentVertCount();
    vh.AddVert({c.x, c.y, 0.0f}, color, {0.0f, 0.0f});
    constexpr int segments = TutorialDirectionIndicatorGraphic::DiscSegments;
    for (int i = 0; i <= segments; ++i) {
        const float angle = static_cast<float>(i) * 2.0f * glm::pi<float>() / segments;
        vh.AddVert({c.x + std::cos(angle) * radius, c.y + std::sin(angle) * radius, 0.0f}, color, {0.0f, 0.0f});
        // Rim vertex i has index centre + 1 + i, so each triangle joins the previous rim vertex to
        // this one; i = 1 gives centre, centre + 1, centre + 2.
        if (i > 0) vh.AddTriangle(centre, centre + i, centre + i + 1);
    }
}

} // namespace

void TutorialDirectionIndicatorGraphic::SetColors(const Engine::UI::Color& background, const Engine::UI::Color& arrow) {
    backgroundColor = background;
    arrowColor = arrow;
    SetVerticesDirty();
}

void TutorialDirectionIndicatorGraphic::OnPopulateMesh(VertexHelper& vh) {
    vh.Clear();
    const Engine::Rect rect = GetPixelAdjustedRect();
    const glm::vec2 c{rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f};
    const float r = 0.48f * std::min(rect.Width, rect.Height);
    const Color32 arrow = arrowColor.ToColor32();
    AddDisc(vh, c, r, arrow);
    // For a 100 by 100 rect r is 48 and the ring 4.8 wide; below r = 20 the ring stays at 2.
    AddDisc(vh, c, r - std::max(2.0f, 0.1f * r), backgroundColor.ToColor32());

    const float l = 0.72f * r;
    const int shaft = vh.CurrentVertCount();
    vh.AddVert({c.x - 0.48f * l, c.y - 0.13f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddVert({c.x - 0.48f * l, c.y + 0.13f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddVert({c.x + 0.08f * l, c.y + 0.13f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddVert({c.x + 0.08f * l, c.y - 0.13f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddTriangle(shaft, shaft + 1, shaft + 2);
    vh.AddTriangle(shaft, shaft + 2, shaft + 3);
    const int head = vh.CurrentVertCount();
    vh.AddVert({c.x + 0.08f * l, c.y - 0.38f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddVert({c.x + 0.08f * l, c.y + 0.38f * l, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddVert({c.x + 0.56f * l, c.y, 0.0f}, arrow, {0.0f, 0.0f});
    vh.AddTriangle(head, head + 1, head + 2);
}

} // namespace Runtime::UI::Guidance
