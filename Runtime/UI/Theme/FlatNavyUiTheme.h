/*
 * Gives hand-built UI its colours, two metrics and button styling through static calls, with no
 * instance state. Each colour accessor pairs a palette token with a Legacy constant and lets
 * Resolve choose between them at the moment of the call. The button helpers work on a whole button
 * instead and narrow down to ApplyButton, which uses the same Legacy constants directly when the
 * theme cannot style buttons.
 */
#pragma once
#include <cstdint>

#include "Engine/UI/Color.h"
#include "Runtime/UI/Theme/UiButtonStyle.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Engine::UI {
// Only pointers to it are used here, so the declaration is enough.
class Button;
}

namespace Runtime::UI::Theme {

// Colours by token for UI built or recoloured by hand: the current theme's palette, or
// the built-in navy colours when no theme (or no palette) is current. Component
// override themes play no part here.
class FlatNavyUiTheme {
public:
    using Color = Engine::UI::Color;

    // The digits run red, green, blue, alpha: 0x28B9F3FF has red 0x28, green 0xB9, blue 0xF3 and a
    // full alpha of 0xFF.
    static constexpr Color FromHex(std::uint32_t rgba) { return Color::Hex(rgba); }

    // These constants are the fallbacks of the accessors below. Code that uses one directly
    // bypasses the theme and keeps the navy colour even when a palette is current.
    static constexpr Color LegacyBackdrop = Color::Hex(0x040A14FF);
    static constexpr Color LegacyPanel = Color::Hex(0x081829FF);
    static constexpr Color LegacyPanelSecondary = Color::Hex(0x10243AFF);
    // Hover is lighter and pressed darker than this base in every channel.
    static constexpr Color LegacySurface = Color::Hex(0x173652FF);
    static constexpr Color LegacySurfaceHover = Color::Hex(0x205477FF);
    static constexpr Color LegacySurfacePressed = Color::Hex(0x0C263CFF);
    // With the disabled border below, the look of any disabled legacy button, whatever its
    // variant.
    static constexpr Color LegacyDisabledSurface = Color::Hex(0x0A1421FF);
    static constexpr Color LegacyDisabledBorder = Color::Hex(0x1D3349FF);
    static constexpr Color LegacyBorder = Color::Hex(0x37668FFF);
    // Also the outline of an enabled legacy button other than Purchase, over LegacyAccentSoft as
    // background.
    static constexpr Color LegacyAccent = Color::Hex(0x28B9F3FF);
    static constexpr Color LegacyAccentSoft = Color::Hex(0x0D6F9BFF);
    static constexpr Color LegacyAccentSelected = Color::Hex(0x124C70FF);
    static constexpr Color LegacyText = Color::Hex(0xF1F3EFFF);
    static constexpr Color LegacyTextMuted = Color::Hex(0xA9B8C8FF);
    static constexpr Color LegacySuccess = Color::Hex(0x54C88AFF);
    // Background of an enabled legacy Purchase button; the hover colour below serves as its
    // outline.
    static constexpr Color LegacyPurchase = Color::Hex(0x2FAE62FF);
    static constexpr Color LegacyPurchaseHover = Color::Hex(0x43D17AFF);
    static constexpr Color LegacyWarning = Color::Hex(0xD9A441FF);
    static constexpr Color LegacyDanger = Color::Hex(0xA93A35FF);
    static constexpr Color LegacyDangerHover = Color::Hex(0xC84B43FF);

    // The token's colour from the current theme's palette, else the fallback.
    static Color Resolve(UiColorToken token, const Color& fallback);

    // The accessors return a copy resolved at the call. A colour already set on a graphic does not
    // follow a later theme change, so the caller has to ask again and repaint. Accent(), for
    // example, gives the palette's Accent, or 0x28B9F3FF without a palette.
    static Color Backdrop() { return Resolve(UiColorToken::Backdrop, LegacyBackdrop); }
    static Color Panel() { return Resolve(UiColorToken::Panel, LegacyPanel); }
    static Color PanelSecondary() { return Resolve(UiColorToken::PanelSecondary, LegacyPanelSecondary); }
    static Color Surface() { return Resolve(UiColorToken::Surface, LegacySurface); }
    static Color SurfaceHover() { return Resolve(UiColorToken::SurfaceHover, LegacySurfaceHover); }
    static Color SurfacePressed() { return Resolve(UiColorToken::SurfacePressed, LegacySurfacePressed); }
    static Color DisabledSurface() { return Resolve(UiColorToken::DisabledSurface, LegacyDisabledSurface); }
    static Color DisabledBorder() { return Resolve(UiColorToken::DisabledBorder, LegacyDisabledBorder); }
    static Color Border() { return Resolve(UiColorToken::Border, LegacyBorder); }
    static Color Accent() { return Resolve(UiColorToken::Accent, LegacyAccent); }
    static Color AccentSoft() { return Resolve(UiColorToken::AccentSoft, LegacyAccentSoft); }
    static Color AccentSelected() { return Resolve(UiColorToken::AccentSelected, LegacyAccentSelected); }
    static Color Text() { return Resolve(UiColorToken::Text, LegacyText); }
    static Color TextMuted() { return Resolve(UiColorToken::TextMuted, LegacyTextMuted); }
    static Color Success() { return Resolve(UiColorToken::Success, LegacySuccess); }
    static Color Purchase() { return Resolve(UiColorToken::Purchase, LegacyPurchase); }
    static Color PurchaseHover() { return Resolve(UiColorToken::PurchaseHover, LegacyPurchaseHover); }
    static Color Warning() { return Resolve(UiColorToken::Warning, LegacyWarning); }
    static Color Danger() { return Resolve(UiColorToken::Danger, LegacyDanger); }
    static Color DangerHover() { return Resolve(UiColorToken::DangerHover, LegacyDangerHover); }

    // The current theme's metrics, or 8 and 1 without.
    static float InventorySlotGap();
    static float PanelBorderWidth();

    // Styles a button with the current theme's button styles, or the legacy look.
    static void ApplyButton(Engine::UI::Button* button, bool enabled, UiButtonVariant variant);
    // Shorthand for one variant, as is the Purchase helper below; other variants go straight to
    // ApplyButton.
    static void ApplyPrimaryButton(Engine::UI::Button* button, bool enabled) {
        ApplyButton(button, enabled, UiButtonVariant::Primary);
    }
    static void ApplyPurchaseButton(Engine::UI::Button* button, bool enabled) {
        ApplyButton(button, enabled, UiButtonVariant::Purchase);
    }
    // Never consults the theme. The two colours apply only while enabled; a disabled button takes
    // the fixed disabled colours and a thinner outline. A null button is ignored.
    static void ApplyLegacyButton(Engine::UI::Button* button, bool enabled, const Color& enabledBackground,
                                  const Color& enabledOutline);
};

} // namespace Runtime::UI::Theme
