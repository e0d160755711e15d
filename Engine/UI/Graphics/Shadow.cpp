/*
 * Adds a tinted, shifted copy of a graphic's triangles behind it. ModifyMesh expands the mesh into
 * a triangle list, lets ApplyShadow append the copy, and writes the reordered list back. Each
 * setter calls Refresh only when its stored value changes.
 */
#include "Engine/UI/Graphics/Shadow.h"

#include <algorithm>

namespace Engine::UI {

void Shadow::SetEffectColor(const Color& color) {
    if (effectColor_ == color) return;
    effectColor_ = color;
    Refresh();
}

void Shadow::SetEffectDistance(const glm::vec2& distance) {
    const glm::vec2 capped(std::clamp(distance.x, -600.0f, 600.0f), std::clamp(distance.y, -600.0f, 600.0f));
    // Compares the capped value, so going from 700 to 800 on an axis stays at 600 and causes no
    // refresh.
    if (effectDistance_ == capped) return;
    effectDistance_ = capped;
    Refresh();
}

void Shadow::SetUseGraphicAlpha(bool value) {
    if (useGraphicAlpha_ == value) return;
    useGraphicAlpha_ = value;
    Refresh();
}

void Shadow::ApplyShadow(std::vector<UIVertex>& verts, std::size_t start, std::size_t end, float x, float y) const {
    const Color32 color = effectColor_.ToColor32();
    verts.reserve(verts.size() + (end - start));
    for (std::size_t i = start; i < end; ++i) {
        UIVertex v = verts[i];
        v.Position.x += x;
        v.Position.y += y;
        Color32 c = color;
        // Alpha 128 on both sides gives 128 * 128 / 255 = 64, so the shadow fades with the
        // graphic.
        if (useGraphicAlpha_) c.a = static_cast<std::uint8_t>((static_cast<unsigned>(c.a) * v.Tint.a) / 255u);
        v.Tint = c;
        verts.push_back(v);
    }
}

void Shadow::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    const std::size_t count = stream.size();
    ApplyShadow(stream, 0, count, effectDistance_.x, effectDistance_.y);
    // The copy goes first so it draws behind the original.
    std::rotate(stream.begin(), stream.begin() + static_cast<long>(count), stream.end());
    vh.AddUIVertexTriangleStream(stream);
}

} // namespace Engine::UI
