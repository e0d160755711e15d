#pragma once
#include <array>

#include "Runtime/UI/Theme/UiProgressBarStyle.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

class UiProgressBarStylesConfig final : public UiThemeAsset {
public:
    using SpritePtr = UiProgressBarStyle::SpritePtr;

    UiProgressBarStylesConfig();

    // Default for values outside the variants.
    const UiProgressBarStyle& Get(UiProgressBarVariant variant) const;
    UiProgressBarStyle& Mutable(UiProgressBarVariant variant) {
        return const_cast<UiProgressBarStyle&>(Get(variant));
    }
    // One track sprite for all four, each its own fill. Raises Changed.
    void ConfigureSprites(SpritePtr track, SpritePtr defaultFill, SpritePtr successFill, SpritePtr warningFill,
                          SpritePtr dangerFill);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    std::array<UiProgressBarStyle, 4> styles_;
};

} // namespace Runtime::UI::Theme
