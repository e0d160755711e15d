/*
 * Dresses one button from the theme. The setters store their value first and then ask for the
 * theme to be applied, so a repaint sees the new state. Applying fills in missing parts, works out
 * the effective variant from the stored one, the label text and the object name, and hands the
 * matching style to UiThemeApplier. The gold look of an emphasised button is laid over that
 * result, so it must come last.
 */
#include "Runtime/UI/Theme/UiButtonThemeComponent.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "Engine/Scene/GameObject.h"
#include "Runtime/UI/Theme/UiThemeApplier.h"

namespace Runtime::UI::Theme {

using Engine::UI::Color;

namespace {

constexpr Color Gold = Color::Hex(0xF2B838FF);

// The result is a view into the caller's characters, so it must not outlive them. Text of nothing
// but spaces comes back empty.
std::string_view Trim(std::string_view text) {
    // std::isspace is undefined for negative values, which the bytes of a label such as "×" can be
    // where char is signed.
    const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

// Only the name is lowercased, so part must be given in lower case. It matches anywhere:
// "BtnPrevPage" contains "prev".
bool NameContains(std::string_view name, std::string_view part) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find(part) != std::string::npos;
}

bool OneOf(std::string_view text, std::initializer_list<std::string_view> options) {
    return std::find(options.begin(), options.end(), text) != options.end();
}

} // namespace

// Only Danger, Close and Secondary can change; other variants return as they came. A Danger button
// labelled " X " becomes Close, while one labelled "Delete" stays Danger unless its name contains
// "close".
UiButtonVariant UiButtonThemeComponent::ResolveLegacyVariant(UiButtonVariant variant, std::string_view labelText,
                                                             std::string_view name) {
    const std::string_view label = Trim(labelText);
    if (variant == UiButtonVariant::Danger || variant == UiButtonVariant::Close) {
        if (OneOf(label, {"X", "x", "×"}) || NameContains(name, "close")) return UiButtonVariant::Close;
        return variant;
    }
    if (variant != UiButtonVariant::Secondary) return variant;
    // The first match wins, and the left tests run before the right ones, so a name with both
    // "left" and "right" gives ArrowLeft.
    if (OneOf(label, {"<", "←", "‹"}) || NameContains(name, "previous") || NameContains(name, "prev") ||
        NameContains(name, "left"))
        return UiButtonVariant::ArrowLeft;
    if (label == ">") return UiButtonVariant::ArrowRight;
    // Names are tested before the plus, minus and more labels, so a "+" on an object named
    // "NextPage" becomes ArrowRight.
    if (OneOf(label, {"→", "›"}) || NameContains(name, "next") || NameContains(name, "right"))
        return UiButtonVariant::ArrowRight;
    if (label == "+") return UiButtonVariant::Plus;
    if (OneOf(label, {"-", "−"})) return UiButtonVariant::Minus;
    if (OneOf(label, {"...", "…"})) return UiButtonVariant::More;
    return UiButtonVariant::Secondary;
}

// A part passed as null is searched for by FindParts when the theme is applied.
void UiButtonThemeComponent::Bind(Engine::UI::Button* button, Engine::UI::Image* background,
                                  Common::UiInnerBorderGraphic* border, Engine::UI::TextLabel* label,
                                  UiButtonVariant variant) {
    button_ = button;
    background_ = background;
    border_ = border;
    label_ = label;
    variant_ = variant;
    ApplyThemeNow();
}

void UiButtonThemeComponent::SetVariant(UiButtonVariant variant) {
    variant_ = variant;
    ApplyThemeNow();
}

void UiButtonThemeComponent::SetEmphasized(bool emphasized) {
    emphasized_ = emphasized;
    ApplyThemeNow();
}

void UiButtonThemeComponent::SetInteractable(bool interactable) {
    // This may run before the theme was ever applied, so the button has to be looked up here
    // first.
    FindParts();
    if (auto* button = button_.GetLive()) button->SetInteractable(interactable);
    // ApplyTheme reads the interactable state back from the button, so it has to follow the
    // change.
    ApplyThemeNow();
}

// The button is looked up first because the background is taken from its target graphic. That
// stays null when the graphic is not an Image; the object's own Image is used only when there is
// no live button.
void UiButtonThemeComponent::FindParts() {
    if (!button_) button_ = GetComponent<Engine::UI::Button>();
    if (!background_) {
        if (auto* button = button_.GetLive()) background_ = dynamic_cast<Engine::UI::Image*>(button->TargetGraphic());
        else background_ = GetComponent<Engine::UI::Image>();
    }
    if (!border_) border_ = GetComponentInChildren<Common::UiInnerBorderGraphic>(true);
    if (!label_) label_ = GetComponentInChildren<Engine::UI::TextLabel>(true);
}

void UiButtonThemeComponent::ApplyTheme(const UiThemeConfig& theme) {
    FindParts();
    Engine::UI::Button* button = button_.GetLive();
    if (!button || !theme.Buttons() || !theme.Palette()) return;
    Engine::UI::Image* background = background_.GetLive();
    Common::UiInnerBorderGraphic* border = border_.GetLive();
    Engine::UI::TextLabel* label = label_.GetLive();
    const std::string labelText = label ? label->Text() : std::string();
    // Resolved anew on each application and not written back, so variant_ keeps what was set and a
    // changed label counts the next time.
    const UiButtonVariant variant = ResolveLegacyVariant(variant_, labelText, button->GetGameObject().Name());
    const bool interactable = button->Interactable();
    UiThemeApplier::ApplyButton(button, background, border, label, &theme.Buttons()->Get(variant),
                                theme.Palette().get(), interactable);
    if (!emphasized_) return;

    // Starting from the button's current colours keeps the fields not set below, such as the
    // disabled colour.
    Engine::UI::ColorBlock colors = button->Colors();
    colors.NormalColor = Gold;
    colors.HighlightedColor = Color::Hex(0xFFD764FF);
    colors.PressedColor = Color::Hex(0xCC8D1CFF);
    colors.SelectedColor = Gold;
    colors.FadeDuration = 0.08f;
    button->SetColors(colors);
    // A disabled button shows its disabled colour even when emphasised.
    if (background) background->CrossFadeColor(interactable ? Gold : colors.DisabledColor, 0.0f, true, true);
    if (label) {
        label->SetColor(Color::Hex(0x192C19FF));
        // Bold is added to the flags, so other font styles survive.
        label->SetFontStyle(label->FontStyle() | Engine::UI::FontStyles::Bold);
    }
    if (border) {
        border->SetEnabled(true);
        border->SetStyle(Color::Hex(0xFFE58EFF), 3.0f);
    }
}

} // namespace Runtime::UI::Theme
