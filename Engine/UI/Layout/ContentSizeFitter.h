/*
 * Ties a rectangle's size to its content by acting as its own layout controller. Enabling,
 * disabling, resizing or changing a mode requests a rebuild, and SetLayoutHorizontal and
 * SetLayoutVertical then apply the fit to one axis each.
 */
#pragma once
#include "Engine/Scene/Component.h"
#include "Engine/UI/Layout/ILayoutElement.h"
#include "Engine/UI/RectTransform.h"

namespace Engine::UI {

// Sizes its own rectangle to its layout content (a label's text, a group's children).
class ContentSizeFitter final : public Component,
                                public ILayoutSelfController,
                                public IRectTransformDimensionsListener {
public:
    // Unconstrained leaves the axis untouched; the others apply the minimum or preferred size that
    // LayoutUtility gives.
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return horizontal_; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return vertical_; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
    void SetLayoutVertical() override { Fit(Axis::Vertical); }

    void OnEnable() override { SetDirty(); }
    void OnDisable() override { SetDirty(); }
    void OnRectTransformDimensionsChange() override { SetDirty(); }

private:
    void Fit(Axis axis);
    void SetDirty();

    FitMode horizontal_ = FitMode::Unconstrained;
    FitMode vertical_ = FitMode::Unconstrained;
};

} // namespace Engine::UI
