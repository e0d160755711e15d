/*
 * Builds the four progress bar styles in code, then lets sprites and JSON data overwrite parts of
 * them. The constructor fills the array in enum order, and Get, ConfigureSprites and Load all rely
 * on that order. Values that the JSON leaves out stay as they were before Load.
 */
#include "Runtime/UI/Theme/UiProgressBarStylesConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

// The variants differ only in their fill token. Danger takes DangerHover, and the label keeps the
// Text default because Create does not set it.
UiProgressBarStylesConfig::UiProgressBarStylesConfig() {
    using T = UiColorToken;
    styles_ = {UiProgressBarStyle::Create(T::Accent, T::DisabledSurface, T::Border),
               UiProgressBarStyle::Create(T::Success, T::DisabledSurface, T::Border),
               UiProgressBarStyle::Create(T::Warning, T::DisabledSurface, T::Border),
               UiProgressBarStyle::Create(T::DangerHover, T::DisabledSurface, T::Border)};
}

const UiProgressBarStyle& UiProgressBarStylesConfig::Get(UiProgressBarVariant variant) const {
    // Negative and too large values both fall back to slot 0: a variant cast from 7 gives the
    // Default style, while Danger gives index 3.
    const int index = static_cast<int>(variant);
    return styles_[index >= 1 && index <= 3 ? static_cast<std::size_t>(index) : 0u];
}

void UiProgressBarStylesConfig::ConfigureSprites(SpritePtr track, SpritePtr defaultFill, SpritePtr successFill,
                                                 SpritePtr warningFill, SpritePtr dangerFill) {
    // The track is copied in each call, because moving it would leave null for the styles that
    // follow. Each fill is used once and can be moved.
    styles_[0].ConfigureSprites(track, std::move(defaultFill));
    styles_[1].ConfigureSprites(track, std::move(successFill));
    styles_[2].ConfigureSprites(track, std::move(warningFill));
    styles_[3].ConfigureSprites(track, std::move(dangerFill));
    // Notifies once, after the last style is set, so listeners don't see a half updated set.
    NotifyChanged();
}

void UiProgressBarStylesConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    static const char* const names[] = {"Default", "Success", "Warning", "Danger"};
    for (std::size_t i = 0; i < styles_.size(); ++i) {
        UiProgressBarStyle& style = styles_[i];
        // Each read passes the present value as its fallback, so an object holding only "Fill"
        // changes the fill and keeps the rest.
        Json::ReadNested(data, names[i], context, [&](const nlohmann::json& object) {
            style.SetTrack(Json::ReadToken(object, "Track", style.Track(), context));
            style.SetFill(Json::ReadToken(object, "Fill", style.Fill(), context));
            style.SetBorder(Json::ReadToken(object, "Border", style.Border(), context));
            style.SetLabel(Json::ReadToken(object, "Label", style.Label(), context));
            style.SetBorderWidth(Engine::ReadFloat(object, "BorderWidth", style.BorderWidth(), context));
            style.ConfigureSprites(Json::ReadSpriteField(object, "TrackSprite", style.TrackSprite(), context),
                                   Json::ReadSpriteField(object, "FillSprite", style.FillSprite(), context));
        });
    }
}

} // namespace Runtime::UI::Theme
