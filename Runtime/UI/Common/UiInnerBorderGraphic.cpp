/*
 * Builds the frame from up to four solid quads inside the pixel-adjusted rectangle. SetStyle
 * stores the look and marks the mesh and material dirty, and OnPopulateMesh later turns it into
 * vertices.
 */
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"

#include <algorithm>

namespace Runtime::UI::Common {

UiInnerBorderGraphic::UiInnerBorderGraphic() { SetRaycastTarget(false); }

void UiInnerBorderGraphic::SetStyle(const Engine::UI::Color& borderColor, float thickness) {
    SetColor(borderColor);
    thickness_ = std::max(0.0f, thickness);
    SetEnabled(thickness_ > 0.0f && borderColor.a > 0.0f);
    SetVerticesDirty();
    SetMaterialDirty();
}

void UiInnerBorderGraphic::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    const Engine::Rect r = GetPixelAdjustedRect();
    // Half the shorter side is the limit, where opposite strips meet; anything thicker would make
    // them overlap.
    const float t = std::clamp(thickness_, 0.0f, std::min(r.Width, r.Height) * 0.5f);
    const Engine::UI::Color color = GetColor();
    if (t <= 0.0f || color.a <= 0.0f) return;
    const Engine::UI::Color32 c = color.ToColor32();
    // The side strips fit between the top and bottom ones, so a translucent colour is not blended
    // twice at the corners. A 100 by 40 rectangle with t = 4 gets sides 32 high.
    const float side = std::max(0.0f, r.Height - 2 * t);
    const Engine::Rect quads[] = {{r.X, r.Y + r.Height - t, r.Width, t},
                                  {r.X, r.Y, r.Width, t},
                                  {r.X, r.Y + t, t, side},
                                  {r.X + r.Width - t, r.Y + t, t, side}};
    for (const Engine::Rect& q : quads) {
        // At maximum thickness the side strips can shrink to nothing and are skipped.
        if (q.Width <= 0.0f || q.Height <= 0.0f) continue;
        const int first = vh.CurrentVertCount();
        vh.AddVert({q.X, q.Y, 0}, c, {0, 0});
        vh.AddVert({q.X, q.Y + q.Height, 0}, c, {0, 0});
        vh.AddVert({q.X + q.Width, q.Y + q.Height, 0}, c, {0, 0});
        vh.AddVert({q.X + q.Width, q.Y, 0}, c, {0, 0});
        vh.AddTriangle(first, first + 1, first + 2);
        vh.AddTriangle(first + 2, first + 3, first);
    }
}

} // namespace Runtime::UI::Common
