/*
 * Copies the metrics that fit the chosen target onto the layout components of the same object. A
 * new target is stored before the theme is applied again, and components that are absent are
 * skipped.
 */
#include "Runtime/UI/Theme/UiMetricsThemeComponent.h"

#include "Engine/Scene/GameObject.h"

namespace Runtime::UI::Theme {

void UiMetricsThemeComponent::SetTarget(UiMetricsTarget target) {
    target_ = target;
    ApplyThemeNow();
}

void UiMetricsThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    if (!theme.Metrics()) return;
    const UiMetricsConfig& metrics = *theme.Metrics();
    // Found components are remembered; a reference that is still empty is looked up again at the
    // next application.
    if (!layoutGroup_) layoutGroup_ = GetComponent<Engine::UI::LayoutGroup>();
    if (!grid_) grid_ = GetComponent<Engine::UI::GridLayoutGroup>();
    if (!layoutElement_) layoutElement_ = GetComponent<Engine::UI::LayoutElement>();
    Engine::UI::LayoutGroup* group = layoutGroup_.GetLive();
    Engine::UI::LayoutElement* element = layoutElement_.GetLive();
    switch (target_) {
    case UiMetricsTarget::Panel:
        // The layout takes whole numbers, so a padding of 24.5 arrives as 24.
        if (group) group->SetPadding(metrics.PanelPadding().ToRectOffset());
        break;
    case UiMetricsTarget::Button:
    case UiMetricsTarget::CompactButton:
        if (element)
            element->SetPreferredHeight(target_ == UiMetricsTarget::Button ? metrics.ButtonHeight()
                                                                           : metrics.CompactButtonHeight());
        // Both button targets share one padding and differ only in height, 56 against 44 by
        // default.
        if (group) group->SetPadding(metrics.ButtonPadding().ToRectOffset());
        break;
    case UiMetricsTarget::InventoryGrid:
        if (Engine::UI::GridLayoutGroup* grid = grid_.GetLive()) {
            // One size serves both axes, so cells are square. With the defaults, four columns take
            // 4 * 96 + 3 * 8 = 408.
            grid->SetCellSize({metrics.InventorySlotSize(), metrics.InventorySlotSize()});
            grid->SetSpacing({metrics.InventorySlotGap(), metrics.InventorySlotGap()});
        }
        break;
    case UiMetricsTarget::ProgressBar:
        if (element) element->SetPreferredHeight(metrics.ProgressBarHeight());
        break;
    }
}

} // namespace Runtime::UI::Theme
