#pragma once
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Resources/AssetLoadContext.h"
#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiColorToken.h"

namespace Runtime::UI::Theme {

enum class UiButtonVariant {
    Primary = 0,
    Secondary = 1,
    Purchase = 2,
    Danger = 3,
    Close = 4,
    ArrowLeft = 5,
    ArrowRight = 6,
    Plus = 7,
    Minus = 8,
    More = 9,
};

// The look of one button variant: background, border and text tokens per state and
// optional sprites (only the normal one is ever shown; states differ by colour).
class UiButtonStyle {
public:
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    UiButtonStyle() = default;
    // Those backgrounds, normal border and text; the rest at their defaults.
    static UiButtonStyle Create(UiColorToken normal, UiColorToken hover, UiColorToken pressed, UiColorToken border,
                                UiColorToken text);

    UiColorToken NormalBackground() const { return normalBackground_; }
    UiColorToken HoverBackground() const { return hoverBackground_; }
    UiColorToken PressedBackground() const { return pressedBackground_; }
    UiColorToken DisabledBackground() const { return disabledBackground_; }
    UiColorToken NormalBorder() const { return normalBorder_; }
    UiColorToken DisabledBorder() const { return disabledBorder_; }
    UiColorToken Text() const { return text_; }
    UiColorToken DisabledText() const { return disabledText_; }
    float BorderWidth() const { return borderWidth_; }
    const SpritePtr& NormalSprite() const { return normalSprite_; }
    const SpritePtr& HoverSprite() const { return hoverSprite_; }
    const SpritePtr& PressedSprite() const { return pressedSprite_; }
    const SpritePtr& DisabledSprite() const { return disabledSprite_; }
    // The sprite already shows the button's symbol: the label is hidden.
    bool SpriteContainsGlyph() const { return spriteContainsGlyph_; }
    bool HasSprites() const { return normalSprite_ != nullptr; }

    // Missing hover falls back to normal, missing pressed to the chosen hover, missing
    // disabled to normal.
    void ConfigureSprites(SpritePtr normal, SpritePtr hover, SpritePtr pressed, SpritePtr disabled,
                          bool spriteContainsGlyph);
    void ConfigureTextTokens(UiColorToken text, UiColorToken disabledText);

    // Reads the fields present in the object over the current values; sprite names go
    // through the same fallbacks as ConfigureSprites.
    void Read(const nlohmann::json& data, Engine::AssetLoadContext& context);

private:
    UiColorToken normalBackground_ = UiColorToken::AccentSoft;
    UiColorToken hoverBackground_ = UiColorToken::Accent;
    UiColorToken pressedBackground_ = UiColorToken::AccentSelected;
    UiColorToken disabledBackground_ = UiColorToken::DisabledSurface;
    UiColorToken normalBorder_ = UiColorToken::Accent;
    UiColorToken disabledBorder_ = UiColorToken::DisabledBorder;
    UiColorToken text_ = UiColorToken::Text;
    UiColorToken disabledText_ = UiColorToken::TextMuted;
    float borderWidth_ = 1;
    SpritePtr normalSprite_, hoverSprite_, pressedSprite_, disabledSprite_;
    bool spriteContainsGlyph_ = false;
};

} // namespace Runtime::UI::Theme
