/*
 * Keeps the look of a slot in one state as palette tokens, a border width and an optional shared
 * sprite. The tokens become colours only when UiThemeApplier::ApplySlot paints the slot. The
 * setters store and do nothing more, so a changed style shows up at the next styling pass.
 */
#pragma once
#include <memory>

#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Runtime::UI::Theme {

// The numbers index the styles_ array and the name list in UiSlotStylesConfig, so a new state
// needs an entry at the same position in both.
enum class UiSlotState { Normal = 0, Selected = 1, Disabled = 2, ValidDrop = 3, InvalidDrop = 4 };

// The look of an inventory slot in one state. An icon tint of Text shows the icon untinted.
class UiSlotStyle {
public:
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    UiSlotStyle() = default;
    static UiSlotStyle Create(UiColorToken background, UiColorToken border, UiColorToken iconTint, float borderWidth) {
        UiSlotStyle style;
        style.background_ = background;
        style.border_ = border;
        style.iconTint_ = iconTint;
        style.borderWidth_ = borderWidth;
        return style;
    }

    UiColorToken Background() const { return background_; }
    UiColorToken Border() const { return border_; }
    UiColorToken IconTint() const { return iconTint_; }
    float BorderWidth() const { return borderWidth_; }
    const SpritePtr& Sprite() const { return sprite_; }
    // Null is a valid value: the slot is then drawn as a plain colour with a border.
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    void SetBackground(UiColorToken token) { background_ = token; }
    void SetBorder(UiColorToken token) { border_ = token; }
    void SetIconTint(UiColorToken token) { iconTint_ = token; }
    void SetBorderWidth(float width) { borderWidth_ = width; }

private:
    UiColorToken background_ = UiColorToken::Surface;
    UiColorToken border_ = UiColorToken::Border;
    UiColorToken iconTint_ = UiColorToken::Text;
    float borderWidth_ = 1;
    SpritePtr sprite_;
};

} // namespace Runtime::UI::Theme
