/*
 * Rewrites the graphic's mesh as four diagonally shifted copies followed by the original, so the
 * original draws on top.
 */
#include "Engine/UI/Graphics/Outline.h"

#include <algorithm>

namespace Engine::UI {

void Outline::ModifyMesh(VertexHelper& vh) {
    if (!IsActiveAndEnabled()) return;
    std::vector<UIVertex> stream;
    vh.GetUIVertexStream(stream);
    // Taken before copies are appended, so each call duplicates just the original vertices.
    const std::size_t count = stream.size();
    const glm::vec2 d = EffectDistance();
    ApplyShadow(stream, 0, count, d.x, d.y);
    ApplyShadow(stream, 0, count, d.x, -d.y);
    ApplyShadow(stream, 0, count, -d.x, d.y);
    ApplyShadow(stream, 0, count, -d.x, -d.y);
    std::rotate(stream.begin(), stream.begin() + static_cast<long>(count), stream.end());
    vh.AddUIVertexTriangleStream(stream);
}

} // namespace Engine::UI
