/*
 * Styles an inventory cell for its current state: Bind and SetState record the state and trigger a
 * pass, and ApplyTheme picks the matching style and hands it to UiThemeApplier.
 */
#include "Runtime/UI/Theme/UiSlotThemeComponent.h"

#include "Engine/Scene/GameObject.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::Theme {

void UiSlotThemeComponent::Bind(Engine::UI::Image* background, Engine::UI::Image* icon,
                                Common::UiInnerBorderGraphic* border, UiSlotState state) {
    background_ = background;
    icon_ = icon;
    border_ = border;
    state_ = state;
    // Runs even when the state is the same as before, since the parts may be new.
    ApplyThemeNow();
}

void UiSlotThemeComponent::SetState(UiSlotState state) {
    if (state == state_) return;
    state_ = state;
    ApplyThemeNow();
}

void UiSlotThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    // The background and border can be found on the object or its children, but an unbound icon is
    // left out.
    if (!background_) background_ = GetComponent<Engine::UI::Image>();
    if (!border_) border_ = GetComponentInChildren<Common::UiInnerBorderGraphic>(true);
    if (!theme.Slots() || !theme.Palette()) return;
    UiThemeApplier::ApplySlot(background_.GetLive(), icon_.GetLive(), border_.GetLive(), &theme.Slots()->Get(state_),
                              theme.Palette().get());
}

} // namespace Runtime::UI::Theme
