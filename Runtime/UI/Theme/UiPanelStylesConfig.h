#pragma once
#include "Runtime/UI/Theme/UiPanelStyle.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

class UiPanelStylesConfig final : public UiThemeAsset {
public:
    using SpritePtr = UiPanelStyle::SpritePtr;

    UiPanelStylesConfig();

    // Surface for 3, secondary for 2, backdrop for 0, primary for every other value.
    const UiPanelStyle& Get(UiPanelVariant variant) const;
    UiPanelStyle& Mutable(UiPanelVariant variant) { return const_cast<UiPanelStyle&>(Get(variant)); }
    // The backdrop never gets a sprite. Raises Changed.
    void ConfigureSprites(SpritePtr primary, SpritePtr secondary, SpritePtr surface);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    UiPanelStyle backdrop_, primary_, secondary_, surface_;
};

} // namespace Runtime::UI::Theme
