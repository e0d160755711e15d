#pragma once

namespace Runtime::UI::Theme {

// The palette's colours by role. Styles name colours only by token, so editing or
// swapping the palette recolours everything.
enum class UiColorToken {
    Backdrop = 0,
    Panel = 1,
    PanelSecondary = 2,
    Surface = 3,
    SurfaceHover = 4,
    SurfacePressed = 5,
    DisabledSurface = 6,
    DisabledBorder = 7,
    Border = 8,
    Accent = 9,
    AccentSoft = 10,
    AccentSelected = 11,
    Text = 12,
    TextMuted = 13,
    Success = 14,
    Purchase = 15,
    PurchaseHover = 16,
    Warning = 17,
    Danger = 18,
    DangerHover = 19,
};

inline constexpr int UiColorTokenCount = 20;

} // namespace Runtime::UI::Theme
