/*
 * Describes a panel's look as colour tokens, a border width and an optional sprite. It holds no
 * actual colours; these come from the palette when the style is applied.
 */
#pragma once
#include <memory>

#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Runtime::UI::Theme {

// The numbers matter: UiPanelStylesConfig::Get selects by them.
enum class UiPanelVariant { Backdrop = 0, Primary = 1, Secondary = 2, Surface = 3 };

// The look of one panel variant.
class UiPanelStyle {
public:
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    UiPanelStyle() = default;
    // The sprite is left null and has to be set separately.
    static UiPanelStyle Create(UiColorToken background, UiColorToken border, float borderWidth) {
        UiPanelStyle style;
        style.background_ = background;
        style.border_ = border;
        style.borderWidth_ = borderWidth;
        return style;
    }

    UiColorToken Background() const { return background_; }
    UiColorToken Border() const { return border_; }
    float BorderWidth() const { return borderWidth_; }
    const SpritePtr& Sprite() const { return sprite_; }
    // Ownership is shared with other holders of the sprite; null removes it from this style.
    void SetSprite(SpritePtr sprite) { sprite_ = std::move(sprite); }

    // These setters raise no change notification, since a style does not know the config that
    // holds it.
    void SetBackground(UiColorToken token) { background_ = token; }
    void SetBorder(UiColorToken token) { border_ = token; }
    void SetBorderWidth(float width) { borderWidth_ = width; }

private:
    UiColorToken background_ = UiColorToken::Panel;
    UiColorToken border_ = UiColorToken::Border;
    float borderWidth_ = 1;
    SpritePtr sprite_;
};

} // namespace Runtime::UI::Theme
