/*
 * Prepares a bar's fill image so that widening it later makes it grow rightwards from the back's
 * left edge.
 */
#include "Runtime/UI/WorldSpace/WorldProgressBar.h"

#include <cmath>

#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"

namespace Runtime::UI::WorldSpace {

std::optional<glm::vec2> PinFillToLeftEdge(Engine::UI::Image* back, Engine::UI::Image* fill) {
    Engine::UI::Image* sized = back != nullptr ? back : fill;
    if (sized == nullptr) return std::nullopt;
    const glm::vec2 authored = sized->GetRectTransform().SizeDelta();
    // A negative authored size still counts as a length.
    const glm::vec2 size(std::abs(authored.x), std::abs(authored.y));
    if (fill == nullptr) return size;
    Engine::UI::RectTransform& rect = fill->GetRectTransform();
    if (back != nullptr) {
        const Engine::UI::RectTransform& backRect = back->GetRectTransform();
        rect.SetAnchors(backRect.AnchorMin(), backRect.AnchorMax());
        rect.SetPivot({0.0f, 0.5f});
        // The pivot is the fill's left middle, so this position is its left edge: for a centred
        // back 200 wide at x = 30, that is 30 - 100 = -70.
        rect.SetAnchoredPosition(backRect.AnchoredPosition() - glm::vec2(size.x * 0.5f, 0.0f));
    }
    rect.SetSizeDelta({0.0f, size.y});
    return size;
}

} // namespace Runtime::UI::WorldSpace
