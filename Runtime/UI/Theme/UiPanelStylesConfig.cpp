/*
 * Holds one style for each panel variant, built with defaults in the constructor and then changed
 * by ConfigureSprites or Load. Both edit the styles in place, so whatever they do not touch keeps
 * its earlier value.
 */
#include "Runtime/UI/Theme/UiPanelStylesConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"
#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

// The backdrop starts with border width 0 and the others with 1.
UiPanelStylesConfig::UiPanelStylesConfig()
    : backdrop_(UiPanelStyle::Create(UiColorToken::Backdrop, UiColorToken::Border, 0)),
      primary_(UiPanelStyle::Create(UiColorToken::Panel, UiColorToken::Border, 1)),
      secondary_(UiPanelStyle::Create(UiColorToken::PanelSecondary, UiColorToken::Border, 1)),
      surface_(UiPanelStyle::Create(UiColorToken::Surface, UiColorToken::Border, 1)) {}

// Primary has no case of its own: 1 reaches it through the default, as does a stray value such as
// 7. The reference points to a member, which lets Mutable reuse this lookup for editing.
const UiPanelStyle& UiPanelStylesConfig::Get(UiPanelVariant variant) const {
    switch (static_cast<int>(variant)) {
    case 3: return surface_;
    case 2: return secondary_;
    case 0: return backdrop_;
    default: return primary_;
    }
}

// A null argument clears that style's sprite.
void UiPanelStylesConfig::ConfigureSprites(SpritePtr primary, SpritePtr secondary, SpritePtr surface) {
    primary_.SetSprite(std::move(primary));
    secondary_.SetSprite(std::move(secondary));
    surface_.SetSprite(std::move(surface));
    NotifyChanged();
}

void UiPanelStylesConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Pairs each JSON field with the address of its member, so the loop writes straight into the
    // config.
    const std::pair<const char*, UiPanelStyle*> styles[] = {
        {"Backdrop", &backdrop_}, {"Primary", &primary_}, {"Secondary", &secondary_}, {"Surface", &surface_}};
    for (const auto& [field, style] : styles) {
        Json::ReadNested(data, field, context, [&](const nlohmann::json& object) {
            // The style's current values serve as fallbacks, so an object with only "BorderWidth"
            // leaves both colours and the sprite alone.
            style->SetBackground(Json::ReadToken(object, "Background", style->Background(), context));
            style->SetBorder(Json::ReadToken(object, "Border", style->Border(), context));
            style->SetBorderWidth(Engine::ReadFloat(object, "BorderWidth", style->BorderWidth(), context));
            style->SetSprite(Json::ReadSpriteField(object, "Sprite", style->Sprite(), context));
        });
    }
}

} // namespace Runtime::UI::Theme
