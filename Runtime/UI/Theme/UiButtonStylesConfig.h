#pragma once
#include <array>

#include "Runtime/UI/Theme/UiButtonStyle.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

// One button style per variant.
class UiButtonStylesConfig final : public UiThemeAsset {
public:
    using SpritePtr = UiButtonStyle::SpritePtr;

    UiButtonStylesConfig();

    // Primary for values outside the variants.
    const UiButtonStyle& Get(UiButtonVariant variant) const;
    UiButtonStyle& Mutable(UiButtonVariant variant);

    // Authoring: primary, secondary and purchase get their four sprites; danger and
    // close both (closeNormal, closeHover, closeHover, primaryDisabled); the arrows,
    // plus, minus and more their one sprite for three states and primaryDisabled, with
    // the glyph flag. Raises Changed once.
    void ConfigureSprites(SpritePtr primaryNormal, SpritePtr primaryHover, SpritePtr primaryPressed,
                          SpritePtr primaryDisabled, SpritePtr secondaryNormal, SpritePtr secondaryHover,
                          SpritePtr secondaryPressed, SpritePtr secondaryDisabled, SpritePtr purchaseNormal,
                          SpritePtr purchaseHover, SpritePtr purchasePressed, SpritePtr purchaseDisabled,
                          SpritePtr closeNormal, SpritePtr closeHover, SpritePtr arrowLeft, SpritePtr arrowRight,
                          SpritePtr plus, SpritePtr minus, SpritePtr more, bool specialSpritesContainGlyph);
    // Every style gets text Text and disabled text TextMuted; raises Changed.
    void ConfigureTextTokens();

    // Each variant's object ("Primary", "Secondary", ... "More") is read over its default.
    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

    static const char* VariantName(UiButtonVariant variant);

private:
    std::array<UiButtonStyle, 10> styles_;
};

} // namespace Runtime::UI::Theme
