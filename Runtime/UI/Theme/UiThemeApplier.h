#pragma once
#include "Engine/UI/Color.h"
#include "Runtime/UI/Theme/UiButtonStyle.h"
#include "Runtime/UI/Theme/UiPaletteConfig.h"
#include "Runtime/UI/Theme/UiPanelStyle.h"
#include "Runtime/UI/Theme/UiProgressBarStyle.h"
#include "Runtime/UI/Theme/UiSlotStyle.h"
#include "Runtime/UI/Theme/UiTextStyle.h"
#include "Runtime/UI/Theme/UiTypographyConfig.h"

namespace Engine::UI {
class Button;
class Image;
class TextLabel;
} // namespace Engine::UI

namespace Runtime::UI::Common {
class UiInnerBorderGraphic;
}

namespace Runtime::UI::Theme {

// Paints one element from a style and a palette. An element is tinted (coloured from
// the palette) when its style has no sprite or the palette tints sprite masks; else it
// shows its sprite in the sprite's own colours. Parts passed as null are skipped.
class UiThemeApplier {
public:
    using Border = Common::UiInnerBorderGraphic;

    static constexpr Engine::UI::Color AuthoredPanelTint = Engine::UI::Color::White();
    static constexpr Engine::UI::Color AuthoredSlotTint = Engine::UI::Color::White();

    // The current theme has a palette that shows authored artwork.
    static bool UsesAuthoredArtwork();

    // Nothing without a button, style or palette.
    static void ApplyButton(Engine::UI::Button* button, Engine::UI::Image* background, Border* border,
                            Engine::UI::TextLabel* label, const UiButtonStyle* style, const UiPaletteConfig* palette,
                            bool interactable);
    static void ApplyPanel(Engine::UI::Image* background, Border* border, const UiPanelStyle* style,
                           const UiPaletteConfig* palette);
    static void ApplySlot(Engine::UI::Image* background, Engine::UI::Image* icon, Border* border,
                          const UiSlotStyle* style, const UiPaletteConfig* palette);
    static void ApplyProgressBar(Engine::UI::Image* track, Engine::UI::Image* fill, Border* border,
                                 Engine::UI::TextLabel* label, const UiProgressBarStyle* style,
                                 const UiPaletteConfig* palette);
    // Nothing when any argument is missing.
    static void ApplyText(Engine::UI::TextLabel* text, const UiTextStyle* style, const UiTypographyConfig* typography,
                          const UiPaletteConfig* palette);

    static void ApplyBorder(Border* border, const Engine::UI::Color& color, float width);
    static void SetBorderVisible(Border* border, bool visible);

    // Slot content for authored artwork: a count badge, the item icon's box, a quality bar.
    static void StyleStackCount(Engine::UI::TextLabel* label);
    static void LayoutItemIcon(Engine::UI::Image* icon, bool reserveFooter);
    static void LayoutRarityMark(Border* mark);

    // The chosen or unchosen look of a choice button from the theme's artwork; false,
    // with nothing changed, when the current theme cannot give one.
    static bool ApplyAuthoredChoice(Engine::UI::Button* button, bool selected);
};

} // namespace Runtime::UI::Theme
