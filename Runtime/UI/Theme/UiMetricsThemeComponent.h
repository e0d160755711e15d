/*
 * Declares the component that sizes a layout from the theme, with one target value deciding which
 * metrics are used and which components receive them.
 */
#pragma once
#include "Engine/UI/Layout/GridLayoutGroup.h"
#include "Engine/UI/Layout/LayoutElement.h"
#include "Engine/UI/Layout/LayoutGroup.h"
#include "Runtime/UI/Theme/UiThemeComponent.h"

namespace Runtime::UI::Theme {

// Button and CompactButton set both height and padding; the other targets touch a single
// component.
enum class UiMetricsTarget { Panel = 0, Button = 1, CompactButton = 2, InventoryGrid = 3, ProgressBar = 4 };

// Takes a layout's padding, preferred height or grid cells from the theme's metrics.
class UiMetricsThemeComponent final : public UiThemeComponent {
public:
    UiMetricsTarget Target() const { return target_; }
    void SetTarget(UiMetricsTarget target);

protected:
    void ApplyTheme(const UiThemeConfig& theme) override;

private:
    UiMetricsTarget target_ = UiMetricsTarget::Panel;
    // Weak references, filled on first application, so the component does not keep its neighbours
    // alive.
    Engine::WeakRef<Engine::UI::LayoutGroup> layoutGroup_;
    Engine::WeakRef<Engine::UI::GridLayoutGroup> grid_;
    Engine::WeakRef<Engine::UI::LayoutElement> layoutElement_;
};

} // namespace Runtime::UI::Theme
