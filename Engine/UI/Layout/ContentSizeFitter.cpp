/*
 * Turns a chosen fit mode into a size on the object's own rectangle. Changing a mode just marks
 * the rectangle for a layout rebuild; the size itself is set in Fit, reached through the layout
 * calls.
 */
#include "Engine/UI/Layout/ContentSizeFitter.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Layout/LayoutRebuilder.h"
#include "Engine/UI/Layout/LayoutUtility.h"

namespace Engine::UI {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    if (horizontal_ == mode) return;
    horizontal_ = mode;
    SetDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    if (vertical_ == mode) return;
    vertical_ = mode;
    SetDirty();
}

void ContentSizeFitter::Fit(Axis axis) {
    const FitMode mode = axis == Axis::Horizontal ? horizontal_ : vertical_;
    if (mode == FitMode::Unconstrained) return;
    RectTransform* rect = RectTransform::Of(GetGameObject());
    if (!rect) return;
    const float size =
        mode == FitMode::MinSize ? LayoutUtility::GetMinSize(*rect, axis) : LayoutUtility::GetPreferredSize(*rect, axis);
    rect->SetSizeWithCurrentAnchors(axis, size);
}

void ContentSizeFitter::SetDirty() {
    // Tests the object and not this component's enabled state, so the request from OnDisable still
    // goes through while the object is active.
    if (!GetGameObject().ActiveInHierarchy()) return;
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

} // namespace Engine::UI
