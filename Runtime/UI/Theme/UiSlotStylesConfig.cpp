/*
 * Supplies one slot style per state, starting from built-in tokens that sprites and JSON data can
 * overwrite. Array position equals the enum value, and the constructor, Get, ConfigureSprites and
 * Load all depend on it.
 */
#include "Runtime/UI/Theme/UiSlotStylesConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

// ValidDrop shares the background of Selected, and InvalidDrop that of Disabled, so within each
// pair the border token tells the two apart. Disabled also mutes the icon.
UiSlotStylesConfig::UiSlotStylesConfig() {
    using T = UiColorToken;
    styles_ = {UiSlotStyle::Create(T::Surface, T::Border, T::Text, 1),
               UiSlotStyle::Create(T::AccentSelected, T::Accent, T::Text, 1),
               UiSlotStyle::Create(T::DisabledSurface, T::DisabledBorder, T::TextMuted, 1),
               UiSlotStyle::Create(T::AccentSelected, T::Success, T::Text, 1),
               UiSlotStyle::Create(T::DisabledSurface, T::DangerHover, T::Text, 1)};
}

const UiSlotStyle& UiSlotStylesConfig::Get(UiSlotState state) const {
    // A value outside 1 to 4, negative ones included, lands on slot 0, so the array is not read
    // out of bounds.
    const int index = static_cast<int>(state);
    return styles_[index >= 1 && index <= 4 ? static_cast<std::size_t>(index) : 0u];
}

void UiSlotStylesConfig::ConfigureSprites(SpritePtr normal, SpritePtr selected, SpritePtr disabled,
                                          SpritePtr validDrop, SpritePtr invalidDrop) {
    // Unlike the track of a progress bar, no sprite is shared here, so each can be moved. A null
    // argument clears that state's sprite.
    styles_[0].SetSprite(std::move(normal));
    styles_[1].SetSprite(std::move(selected));
    styles_[2].SetSprite(std::move(disabled));
    styles_[3].SetSprite(std::move(validDrop));
    styles_[4].SetSprite(std::move(invalidDrop));
    NotifyChanged();
}

void UiSlotStylesConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    static const char* const names[] = {"Normal", "Selected", "Disabled", "ValidDrop", "InvalidDrop"};
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        UiSlotStyle& style = styles_[i];
        // The present values serve as fallbacks, so a state object with only "Border" keeps its
        // background, icon tint, width and sprite.
        Json::ReadNested(data, names[i], context, [&](const nlohmann::json& object) {
            style.SetBackground(Json::ReadToken(object, "Background", style.Background(), context));
            style.SetBorder(Json::ReadToken(object, "Border", style.Border(), context));
            style.SetIconTint(Json::ReadToken(object, "IconTint", style.IconTint(), context));
            style.SetBorderWidth(Engine::ReadFloat(object, "BorderWidth", style.BorderWidth(), context));
            style.SetSprite(Json::ReadSpriteField(object, "Sprite", style.Sprite(), context));
        });
    }
}

} // namespace Runtime::UI::Theme
