/*
 * Turns a progress value into two widths, the clip's and the fill's, and recomputes them when the
 * value or the rectangle changes.
 */
#include "Runtime/UI/Common/GardenProgressFill.h"

#include "Engine/Scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace Runtime::UI::Common {

void GardenProgressFill::SetValue(float progress) {
    // NaN would pass through the clamp, so any non-finite value, even positive infinity, empties
    // the bar.
    value_ = std::isfinite(progress) ? std::clamp(progress, 0.0f, 1.0f) : 0.0f;
    Layout();
}

void GardenProgressFill::OnRectTransformDimensionsChange() {
    if (IsActiveAndEnabled()) Layout();
}

void GardenProgressFill::Layout() {
    Engine::UI::RectTransform* track = Track.GetLive();
    Engine::UI::RectTransform* clip = Clip.GetLive();
    auto* fill = GetComponent<Engine::UI::RectTransform>();
    if (!track || !clip || !fill || layingOut_) return;
    // Setting our own size raises our own size change; once is enough.
    layingOut_ = true;
    const glm::vec2 size = track->Size();
    const float inset = std::clamp(Inset, 0.0f, size.y * 0.5f);
    const float innerWidth = std::max(0.0f, size.x - 2 * inset);
    const float innerHeight = std::max(0.0f, size.y - 2 * inset);
    // With a 200 by 20 track, inset 4 and value 0.05, the inner area is 192 by 12 and 9.6 is
    // revealed; a rounded fill stays 24 wide behind the clip.
    const float revealed = innerWidth * value_;
    clip->SetSizeDelta({revealed, -2 * inset});
    const float width =
        RoundedLeadingEdge ? std::min(innerWidth, std::max(revealed, 2 * innerHeight)) : innerWidth;
    fill->SetSizeDelta({width, 0.0f});
    layingOut_ = false;
}

} // namespace Runtime::UI::Common
