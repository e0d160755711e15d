/*
 * Builds the reticle's mesh from three flat rings around the centre of the graphic's rectangle.
 * SetFocused only stores the state and marks the vertices dirty; the colour is picked when
 * OnPopulateMesh next runs.
 */
#include "Runtime/UI/Mobile/MobileReticleGraphic.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "Engine/UI/Graphics/VertexHelper.h"

namespace Runtime::UI::Mobile {

namespace {

// Each step adds an outer and an inner vertex, at even and odd offsets from first. The last step,
// a full turn, repeats the first position to close the ring.
void AddRing(Engine::UI::VertexHelper& vh, glm::vec2 centre, float outer, float inner, Engine::UI::Color32 color) {
    const int first = vh.CurrentVertCount();
    for (int k = 0; k <= MobileReticleGraphic::Segments; ++k) {
        const float angle = static_cast<float>(k) * 2.0f * glm::pi<float>() / MobileReticleGraphic::Segments;
        const glm::vec2 direction{std::cos(angle), std::sin(angle)};
        const glm::vec2 o = centre + direction * outer;
        const glm::vec2 i = centre + direction * inner;
        vh.AddVert({o.x, o.y, 0.0f}, color, {0.0f, 0.0f});
        vh.AddVert({i.x, i.y, 0.0f}, color, {0.0f, 0.0f});
        if (k == 0) continue;
        const int previousOuter = first + (k - 1) * 2;
        const int currentOuter = first + k * 2;
        // For k = 1 and first = 0 the triangles are 0, 2, 3 and 0, 3, 1.
        vh.AddTriangle(previousOuter, currentOuter, currentOuter + 1);
        vh.AddTriangle(previousOuter, currentOuter + 1, previousOuter + 1);
    }
}

} // namespace

MobileReticleGraphic::MobileReticleGraphic() { SetRaycastTarget(false); }

void MobileReticleGraphic::SetFocused(bool focused) {
    if (focused_ == focused) return;
    focused_ = focused;
    SetVerticesDirty();
}

void MobileReticleGraphic::OnPopulateMesh(Engine::UI::VertexHelper& vh) {
    vh.Clear();
    const Engine::Rect rect = GetPixelAdjustedRect();
    const float r = std::min(rect.Width, rect.Height) * 0.5f;
    const glm::vec2 centre{rect.X + rect.Width * 0.5f, rect.Y + rect.Height * 0.5f};
    const Engine::UI::Color32 gold = focused_ ? FocusedColor : IdleColor;
    AddRing(vh, centre, r, r - 4.0f, OuterColor);
    // With r = 32 the dark band spans 28 to 32 and this one 29.2 to 30.8; added later, it lies on
    // top.
    AddRing(vh, centre, r - 1.2f, r - 2.8f, gold);
    AddRing(vh, centre, 1.6f, 0.0f, gold);
}

} // namespace Runtime::UI::Mobile
