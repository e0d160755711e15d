/*
 * Declares the theme asset that maps a slot state to its style.
 */
#pragma once
#include <array>

#include "Runtime/UI/Theme/UiSlotStyle.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

class UiSlotStylesConfig final : public UiThemeAsset {
public:
    using SpritePtr = UiSlotStyle::SpritePtr;

    UiSlotStylesConfig();

    // Normal for values outside the states.
    const UiSlotStyle& Get(UiSlotState state) const;
    // The cast is valid because a non-const config owns the array. An unknown state yields the
    // Normal style for editing, and edits made this way raise no Changed.
    UiSlotStyle& Mutable(UiSlotState state) { return const_cast<UiSlotStyle&>(Get(state)); }
    // Raises Changed.
    void ConfigureSprites(SpritePtr normal, SpritePtr selected, SpritePtr disabled, SpritePtr validDrop,
                          SpritePtr invalidDrop);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    std::array<UiSlotStyle, 5> styles_;
};

} // namespace Runtime::UI::Theme
