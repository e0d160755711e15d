/*
 * Computes the mask's padded rectangle, then either maps it into canvas space or tests a pointer
 * position against it for ray casts. Both start from LocalRect, so they share the same padding.
 */
#include "Engine/UI/Graphics/RectMask2D.h"

#include <algorithm>

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"

namespace Engine::UI {

Rect RectMask2D::LocalRect() const {
    const RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) return {};
    const Rect r = rect->GetRect();
    // Padding wider than the rectangle collapses it to zero size instead of inverting it: 0..10
    // with 8 left and 5 right gives 8..8.
    return Rect::MinMax(r.XMin() + padding_.x, r.YMin() + padding_.y, std::max(r.XMin() + padding_.x, r.XMax() - padding_.z),
                        std::max(r.YMin() + padding_.y, r.YMax() - padding_.w));
}

Rect RectMask2D::CanvasRect(const glm::mat4& worldToCanvas) const {
    const Rect r = LocalRect();
    const glm::mat4 toCanvas = worldToCanvas * GetTransform().LocalToWorldMatrix();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // A rotated mask can have its extremes at any corner, so the result is the box enclosing all
    // four.
    for (const glm::vec2& corner : {r.Position(), glm::vec2(r.XMax(), r.YMax()), glm::vec2(r.XMin(), r.YMax()), glm::vec2(r.XMax(), r.YMin())}) {
        const glm::vec4 p = toCanvas * glm::vec4(corner, 0.0f, 1.0f);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return Rect::MinMax(minX, minY, maxX, maxY);
}

bool RectMask2D::IsRaycastLocationValid(const glm::vec2& screenPoint, const Camera* eventCamera) const {
    const RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) return true;
    glm::vec2 local;
    if (!RectTransform::ScreenPointToLocalPointInRectangle(*rect, screenPoint, eventCamera, local)) return false;
    return LocalRect().Contains(local);
}

} // namespace Engine::UI
