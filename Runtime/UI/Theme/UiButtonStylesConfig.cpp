/*
 * Keeps one button style per variant in a list indexed by the enum's value. The constructor fills
 * the list with token colours, and Load reads JSON over those styles by variant name.
 * ConfigureSprites and ConfigureTextTokens change the styles from code and then notify. Reading
 * and writing share the index rule in Get.
 */
#include "Runtime/UI/Theme/UiButtonStylesConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

namespace {
// Must stay in the order of the enum values: Load uses the name at an index as the JSON field for
// the style at that index.
const char* const VariantNames[] = {"Primary",   "Secondary",  "Purchase", "Danger", "Close",
                                    "ArrowLeft", "ArrowRight", "Plus",     "Minus",  "More"};
}

UiButtonStylesConfig::UiButtonStylesConfig() {
    using T = UiColorToken;
    // Copied into Secondary, both arrows, Plus, Minus and More, so each can later be changed on
    // its own.
    const UiButtonStyle neutral =
        UiButtonStyle::Create(T::Surface, T::SurfaceHover, T::SurfacePressed, T::Border, T::Text);
    const UiButtonStyle danger = UiButtonStyle::Create(T::Danger, T::DangerHover, T::SurfacePressed, T::DangerHover, T::Text);
    // The entries follow the enum order, from Primary at 0 to More at 9.
    styles_ = {UiButtonStyle::Create(T::AccentSoft, T::Accent, T::AccentSelected, T::Accent, T::Text),
               neutral,
               UiButtonStyle::Create(T::Purchase, T::PurchaseHover, T::AccentSelected, T::PurchaseHover, T::Text),
               danger,
               danger,
               neutral,
               neutral,
               neutral,
               neutral,
               neutral};
}

const char* UiButtonStylesConfig::VariantName(UiButtonVariant variant) {
    const int index = static_cast<int>(variant);
    return index >= 0 && index < 10 ? VariantNames[index] : "?";
}

const UiButtonStyle& UiButtonStylesConfig::Get(UiButtonVariant variant) const {
    const int index = static_cast<int>(variant);
    // A value outside the enum gets Primary's style, so the index stays in range: 12 gives entry
    // 0.
    return styles_[index >= 1 && index <= 9 ? static_cast<std::size_t>(index) : 0u];
}

UiButtonStyle& UiButtonStylesConfig::Mutable(UiButtonVariant variant) {
    // The cast is valid because this method is not const, so the style it reaches is not const
    // either. An unknown variant would change Primary here.
    return const_cast<UiButtonStyle&>(Get(variant));
}

void UiButtonStylesConfig::ConfigureSprites(SpritePtr primaryNormal, SpritePtr primaryHover, SpritePtr primaryPressed,
                                            SpritePtr primaryDisabled, SpritePtr secondaryNormal,
                                            SpritePtr secondaryHover, SpritePtr secondaryPressed,
                                            SpritePtr secondaryDisabled, SpritePtr purchaseNormal,
                                            SpritePtr purchaseHover, SpritePtr purchasePressed,
                                            SpritePtr purchaseDisabled, SpritePtr closeNormal, SpritePtr closeHover,
                                            SpritePtr arrowLeft, SpritePtr arrowRight, SpritePtr plus,
                                            SpritePtr minus, SpritePtr more, bool specialSpritesContainGlyph) {
    using V = UiButtonVariant;
    // The sprites are passed as copies, since primaryDisabled is needed again for the variants
    // below.
    Mutable(V::Primary).ConfigureSprites(primaryNormal, primaryHover, primaryPressed, primaryDisabled, false);
    Mutable(V::Secondary).ConfigureSprites(secondaryNormal, secondaryHover, secondaryPressed, secondaryDisabled, false);
    Mutable(V::Purchase).ConfigureSprites(purchaseNormal, purchaseHover, purchasePressed, purchaseDisabled, false);
    // Danger and Close share the close sprites. Pressed reuses hover, and disabled borrows
    // Primary's disabled sprite.
    for (V v : {V::Danger, V::Close})
        Mutable(v).ConfigureSprites(closeNormal, closeHover, closeHover, primaryDisabled, specialSpritesContainGlyph);
    const std::pair<V, SpritePtr> special[] = {
        {V::ArrowLeft, arrowLeft}, {V::ArrowRight, arrowRight}, {V::Plus, plus}, {V::Minus, minus}, {V::More, more}};
    // One sprite serves normal, hover and pressed. If it is null, HasSprites is false for that
    // variant, even when a disabled sprite is set.
    for (const auto& [variant, sprite] : special)
        Mutable(variant).ConfigureSprites(sprite, sprite, sprite, primaryDisabled, specialSpritesContainGlyph);
    // Raised once, after every variant is set, so listeners do not see a half-changed set.
    NotifyChanged();
}

void UiButtonStylesConfig::ConfigureTextTokens() {
    // Overwrites both text tokens in every style, including any read from JSON.
    for (auto& style : styles_) style.ConfigureTextTokens(UiColorToken::Text, UiColorToken::TextMuted);
    NotifyChanged();
}

void UiButtonStylesConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Each style reads its own nested object over what it already holds, so the constructor's
    // colours serve as defaults.
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        Json::ReadNested(data, VariantNames[i], context, [&](const nlohmann::json& object) { styles_[i].Read(object, context); });
    }
}

} // namespace Runtime::UI::Theme
