/*
 * Builds and changes the look of one button variant, from code or from JSON. Create and Read set
 * colour tokens, and Read also passes sprites on to ConfigureSprites, so sprites from either
 * source get the same fallbacks. Read works over the current values, which lets a JSON object
 * override just a few fields.
 */
#include "Runtime/UI/Theme/UiButtonStyle.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

UiButtonStyle UiButtonStyle::Create(UiColorToken normal, UiColorToken hover, UiColorToken pressed,
                                    UiColorToken border, UiColorToken text) {
    // Starts from the member defaults, so the disabled tokens and the border width keep theirs.
    UiButtonStyle style;
    style.normalBackground_ = normal;
    style.hoverBackground_ = hover;
    style.pressedBackground_ = pressed;
    style.normalBorder_ = border;
    style.text_ = text;
    return style;
}

void UiButtonStyle::ConfigureSprites(SpritePtr normal, SpritePtr hover, SpritePtr pressed, SpritePtr disabled,
                                     bool spriteContainsGlyph) {
    // Order matters: pressed needs the hover chosen here, and normal is moved away last because
    // hover and disabled may still copy it. With only normal and pressed given, hover and disabled
    // both become normal.
    hoverSprite_ = hover ? std::move(hover) : normal;
    pressedSprite_ = pressed ? std::move(pressed) : hoverSprite_;
    disabledSprite_ = disabled ? std::move(disabled) : normal;
    normalSprite_ = std::move(normal);
    spriteContainsGlyph_ = spriteContainsGlyph;
}

void UiButtonStyle::ConfigureTextTokens(UiColorToken text, UiColorToken disabledText) {
    text_ = text;
    disabledText_ = disabledText;
}

void UiButtonStyle::Read(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // The current value is handed in as the default for each field.
    normalBackground_ = Json::ReadToken(data, "NormalBackground", normalBackground_, context);
    hoverBackground_ = Json::ReadToken(data, "HoverBackground", hoverBackground_, context);
    pressedBackground_ = Json::ReadToken(data, "PressedBackground", pressedBackground_, context);
    disabledBackground_ = Json::ReadToken(data, "DisabledBackground", disabledBackground_, context);
    normalBorder_ = Json::ReadToken(data, "NormalBorder", normalBorder_, context);
    disabledBorder_ = Json::ReadToken(data, "DisabledBorder", disabledBorder_, context);
    text_ = Json::ReadToken(data, "Text", text_, context);
    disabledText_ = Json::ReadToken(data, "DisabledText", disabledText_, context);
    borderWidth_ = Engine::ReadFloat(data, "BorderWidth", borderWidth_, context);
    // Without any sprite field the sprites stay untouched; going on would reset hover, pressed and
    // disabled to their fallbacks.
    if (!Engine::HasField(data, "NormalSprite") && !Engine::HasField(data, "HoverSprite") &&
        !Engine::HasField(data, "PressedSprite") && !Engine::HasField(data, "DisabledSprite") &&
        !Engine::HasField(data, "SpriteContainsGlyph"))
        return;
    // Only normal defaults to the current sprite. The other three start from null, so one field
    // resets the rest: with "PressedSprite" alone, normal is kept while hover and disabled become
    // normal, even if they had their own sprites before.
    auto normal = Json::ReadSpriteField(data, "NormalSprite", normalSprite_, context);
    auto hover = Json::ReadSpriteField(data, "HoverSprite", nullptr, context);
    auto pressed = Json::ReadSpriteField(data, "PressedSprite", nullptr, context);
    auto disabled = Json::ReadSpriteField(data, "DisabledSprite", nullptr, context);
    ConfigureSprites(std::move(normal), std::move(hover), std::move(pressed), std::move(disabled),
                     Engine::ReadBool(data, "SpriteContainsGlyph", spriteContainsGlyph_, context));
}

} // namespace Runtime::UI::Theme
