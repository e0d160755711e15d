/*
 * Keeps the sprites in one fixed array, where position alone ties a getter to its picture.
 * Configure and Load fill the same positions, so adding or moving a sprite means changing the
 * getters, both of those lists and the array size together.
 */
#pragma once
#include <array>
#include <memory>

#include "Engine/UI/Sprite.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"

namespace Runtime::UI::Theme {

// Artwork of the small widgets: tabs, checkbox, slider, coin, lock, tooltip, slot hover.
class UiWidgetSpritesConfig final : public UiThemeAsset {
public:
    using SpritePtr = std::shared_ptr<const Engine::UI::Sprite>;

    // The getters return references to the slots, so one held across Configure or Load shows the
    // new sprite; copy the pointer to keep the old one alive.
    const SpritePtr& TabNormal() const { return sprites_[0]; }
    const SpritePtr& TabActive() const { return sprites_[1]; }
    const SpritePtr& TabDisabled() const { return sprites_[2]; }
    const SpritePtr& CheckboxOff() const { return sprites_[3]; }
    const SpritePtr& CheckboxOn() const { return sprites_[4]; }
    const SpritePtr& SliderTrack() const { return sprites_[5]; }
    const SpritePtr& SliderHandle() const { return sprites_[6]; }
    const SpritePtr& Coin() const { return sprites_[7]; }
    const SpritePtr& Lock() const { return sprites_[8]; }
    const SpritePtr& Tooltip() const { return sprites_[9]; }
    const SpritePtr& SlotHover() const { return sprites_[10]; }

    // All eleven are set.
    bool IsComplete() const;

    // Sets all eleven and raises Changed.
    void Configure(SpritePtr tabNormal, SpritePtr tabActive, SpritePtr tabDisabled, SpritePtr checkboxOff,
                   SpritePtr checkboxOn, SpritePtr sliderTrack, SpritePtr sliderHandle, SpritePtr coin,
                   SpritePtr lockSprite, SpritePtr tooltip, SpritePtr slotHover);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    // Slots start out null, so IsComplete is false until each has been filled.
    std::array<SpritePtr, 11> sprites_;
};

} // namespace Runtime::UI::Theme
