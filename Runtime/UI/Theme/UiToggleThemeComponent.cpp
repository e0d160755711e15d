/*
 * Paints a checkbox from the theme's palette and widget sprites. Bind keeps weak references to the
 * three parts and asks for a theme pass at once; ApplyTheme then styles whichever parts are still
 * alive, so a missing box or checkmark does not hold up the others.
 */
#include "Runtime/UI/Theme/UiToggleThemeComponent.h"

#include "Engine/Scene/GameObject.h"

namespace Runtime::UI::Theme {

using Engine::UI::Color;

void UiToggleThemeComponent::Bind(Engine::UI::Toggle* toggle, Engine::UI::Image* background,
                                  Engine::UI::Image* checkmark) {
    toggle_ = toggle;
    background_ = background;
    checkmark_ = checkmark;
    ApplyThemeNow();
}

void UiToggleThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    // With no toggle bound, the one found by GetComponent is taken and kept for later passes.
    if (!toggle_) toggle_ = GetComponent<Engine::UI::Toggle>();
    if (!theme.Widgets() || !theme.Palette()) return;
    const UiPaletteConfig& palette = *theme.Palette();
    const bool tint = palette.TintSpriteMasks();
    Engine::UI::Toggle* toggle = toggle_.GetLive();
    if (Engine::UI::Image* background = background_.GetLive()) {
        // With tinting off the sprite is cleared, so none stays behind from an earlier theme that
        // used masks.
        background->SetSprite(tint ? theme.Widgets()->CheckboxOff() : nullptr);
        background->SetType(Engine::UI::Image::Type::Sliced);
        background->SetColor(palette.Get(UiColorToken::Surface));
        if (toggle) toggle->SetTargetGraphic(background);
    }
    if (Engine::UI::Image* checkmark = checkmark_.GetLive()) {
        checkmark->SetSprite(tint ? theme.Widgets()->CheckboxOn() : nullptr);
        checkmark->SetType(Engine::UI::Image::Type::Simple);
        checkmark->SetPreserveAspect(false);
        checkmark->SetColor(palette.Get(UiColorToken::Success));
        if (toggle) toggle->SetCheckGraphic(checkmark);
    }
    // Box and checkmark are painted even without a toggle; only the transition and state colours
    // need one.
    if (!toggle) return;
    toggle->SetTransition(Engine::UI::Selectable::Transition::ColorTint);
    Engine::UI::ColorBlock colors;
    colors.NormalColor = Color::White();
    colors.HighlightedColor = {0.96f, 1.0f, 0.86f, 1};
    colors.PressedColor = {0.76f, 0.84f, 0.7f, 1};
    colors.SelectedColor = {0.96f, 1.0f, 0.86f, 1};
    colors.DisabledColor = {0.48f, 0.53f, 0.58f, 0.82f};
    colors.ColorMultiplier = 1.0f;
    colors.FadeDuration = 0.08f;
    toggle->SetColors(colors);
}

} // namespace Runtime::UI::Theme
