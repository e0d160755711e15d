/*
 * Looks up colours and metrics in the current theme and styles buttons, with built-in values when
 * the theme lacks the part needed. Every lookup asks UiThemeResolver again, so nothing is cached
 * here. ApplyButton hands over to UiThemeApplier when it can and otherwise paints the button
 * itself through ApplyLegacyButton.
 */
#include "Runtime/UI/Theme/FlatNavyUiTheme.h"

#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Controls/Button.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/Graphics/Outline.h"
#include "Engine/UI/Text/TextLabel.h"
#include "Runtime/UI/Common/UiInnerBorderGraphic.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"
#include "Runtime/UI/Theme/UiThemeResolver.h"

namespace Runtime::UI::Theme {

namespace {
// Prefers the button's target graphic; if that is no Image, takes the Image on the button itself.
// May return null.
Engine::UI::Image* BackgroundOf(Engine::UI::Button& button) {
    if (auto* image = dynamic_cast<Engine::UI::Image*>(button.TargetGraphic())) return image;
    return button.GetComponent<Engine::UI::Image>();
}
} // namespace

FlatNavyUiTheme::Color FlatNavyUiTheme::Resolve(UiColorToken token, const Color& fallback) {
    const auto theme = UiThemeResolver::Current();
    return theme && theme->Palette() ? theme->Palette()->Get(token) : fallback;
}

float FlatNavyUiTheme::InventorySlotGap() {
    const auto theme = UiThemeResolver::Current();
    return theme && theme->Metrics() ? theme->Metrics()->InventorySlotGap() : 8.0f;
}

float FlatNavyUiTheme::PanelBorderWidth() {
    const auto theme = UiThemeResolver::Current();
    return theme && theme->Metrics() ? theme->Metrics()->PanelBorderWidth() : 1.0f;
}

void FlatNavyUiTheme::ApplyButton(Engine::UI::Button* button, bool enabled, UiButtonVariant variant) {
    if (!button) return;
    const auto theme = UiThemeResolver::Current();
    // Both palette and button styles are needed. A theme with only one of them gets the legacy
    // look, in the fixed legacy colours and not the palette's.
    if (theme && theme->Palette() && theme->Buttons()) {
        UiThemeApplier::ApplyButton(button, BackgroundOf(*button),
                                    button->GetComponentInChildren<Common::UiInnerBorderGraphic>(true),
                                    button->GetComponentInChildren<Engine::UI::TextLabel>(true),
                                    &theme->Buttons()->Get(variant), theme->Palette().get(), enabled);
        return;
    }
    // Only Purchase has legacy colours of its own; all other variants, Danger and Close included,
    // share the accent pair.
    if (variant == UiButtonVariant::Purchase) ApplyLegacyButton(button, enabled, LegacyPurchase, LegacyPurchaseHover);
    else ApplyLegacyButton(button, enabled, LegacyAccentSoft, LegacyAccent);
}

void FlatNavyUiTheme::ApplyLegacyButton(Engine::UI::Button* button, bool enabled, const Color& enabledBackground,
                                        const Color& enabledOutline) {
    if (!button) return;
    if (Engine::UI::Image* background = BackgroundOf(*button))
        background->SetColor(enabled ? enabledBackground : LegacyDisabledSurface);
    const Color outlineColor = enabled ? enabledOutline : LegacyDisabledBorder;
    // The inner border takes precedence, and an Outline is touched only when there is none. With
    // neither, the button simply has no outline to style.
    if (auto* border = button->GetComponentInChildren<Common::UiInnerBorderGraphic>(true)) {
        border->SetStyle(outlineColor, enabled ? 2.0f : 1.0f);
    } else if (auto* outline = button->GetComponent<Engine::UI::Outline>()) {
        outline->SetEffectColor(outlineColor);
        outline->SetEffectDistance(enabled ? glm::vec2(2, -2) : glm::vec2(1, -1));
        outline->SetUseGraphicAlpha(false);
    }
    // This is a local copy; the changes reach the button only through SetColors below.
    Engine::UI::ColorBlock colors = button->Colors();
    // Normal and disabled stay white because the background already carries the enabled or
    // disabled colour.
    colors.NormalColor = Color::White();
    // The highlight goes above 1 to brighten, and only while the button is enabled.
    colors.HighlightedColor = enabled ? Color(1.14f, 1.14f, 1.14f, 1) : Color::White();
    colors.PressedColor = {0.74f, 0.74f, 0.74f, 1};
    colors.SelectedColor = {1.08f, 1.08f, 1.08f, 1};
    colors.DisabledColor = Color::White();
    colors.ColorMultiplier = 1.0f;
    button->SetColors(colors);
    button->SetInteractable(enabled);
}

} // namespace Runtime::UI::Theme
