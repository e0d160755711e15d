/*
 * Dresses one panel from the theme: binding or a new variant is stored, then the theme is applied
 * with the style of that variant.
 */
#include "Runtime/UI/Theme/UiPanelThemeComponent.h"

#include "Engine/Scene/GameObject.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::Theme {

void UiPanelThemeComponent::Bind(Engine::UI::Image* background, Common::UiInnerBorderGraphic* border,
                                 UiPanelVariant variant) {
    background_ = background;
    border_ = border;
    variant_ = variant;
    ApplyThemeNow();
}

void UiPanelThemeComponent::SetVariant(UiPanelVariant variant) {
    variant_ = variant;
    ApplyThemeNow();
}

void UiPanelThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    // Parts bound as null are searched for here, the border among the children too.
    if (!background_) background_ = GetComponent<Engine::UI::Image>();
    if (!border_) border_ = GetComponentInChildren<Common::UiInnerBorderGraphic>(true);
    // Style and palette are both needed, as the style names its colours only by token; without
    // either the panel keeps its look.
    if (!theme.Panels() || !theme.Palette()) return;
    UiThemeApplier::ApplyPanel(background_.GetLive(), border_.GetLive(), &theme.Panels()->Get(variant_),
                               theme.Palette().get());
}

} // namespace Runtime::UI::Theme
