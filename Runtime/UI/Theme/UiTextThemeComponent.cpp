/*
 * Styles a label from the typography variant it is bound to, then lets an enclosing themed button
 * restyle it. Without typography or a palette the label is left as it is.
 */
#include "Runtime/UI/Theme/UiTextThemeComponent.h"

#include "Engine/Scene/GameObject.h"
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::Theme {

void UiTextThemeComponent::Bind(Engine::UI::TextLabel* text, UiTextVariant variant) {
    text_ = text;
    variant_ = variant;
    ApplyThemeNow();
}

void UiTextThemeComponent::SetVariant(UiTextVariant variant) {
    variant_ = variant;
    ApplyThemeNow();
}

void UiTextThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    if (!text_) text_ = GetComponent<Engine::UI::TextLabel>();
    if (!theme.Typography() || !theme.Palette()) return;
    UiThemeApplier::ApplyText(text_.GetLive(), &theme.Typography()->GetStyle(variant_), theme.Typography().get(),
                              theme.Palette().get());
    // ApplyText has just overwritten the label's colour, so the button must run after it to put
    // its own back. A disabled or inactive button is skipped.
    if (auto* button = GetComponentInParent<UiButtonThemeComponent>(); button && button->IsActiveAndEnabled())
        button->ApplyThemeNow();
}

} // namespace Runtime::UI::Theme
