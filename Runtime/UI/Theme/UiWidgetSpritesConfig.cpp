/*
 * Fills and checks the sprite array behind the named getters. Configure and Load both work by
 * position, so their lists have to follow the same order as the getters' indices.
 */
#include "Runtime/UI/Theme/UiWidgetSpritesConfig.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "Runtime/UI/Theme/UiThemeJson.h"

namespace Runtime::UI::Theme {

bool UiWidgetSpritesConfig::IsComplete() const {
    return std::all_of(sprites_.begin(), sprites_.end(), [](const SpritePtr& s) { return s != nullptr; });
}

void UiWidgetSpritesConfig::Configure(SpritePtr tabNormal, SpritePtr tabActive, SpritePtr tabDisabled,
                                      SpritePtr checkboxOff, SpritePtr checkboxOn, SpritePtr sliderTrack,
                                      SpritePtr sliderHandle, SpritePtr coin, SpritePtr lockSprite,
                                      SpritePtr tooltip, SpritePtr slotHover) {
    // The order here decides which getter returns what: checkboxOff is fourth, so it lands at
    // index 3, the one CheckboxOff() reads.
    sprites_ = {std::move(tabNormal),  std::move(tabActive),    std::move(tabDisabled), std::move(checkboxOff),
                std::move(checkboxOn), std::move(sliderTrack),  std::move(sliderHandle), std::move(coin),
                std::move(lockSprite), std::move(tooltip),      std::move(slotHover)};
    NotifyChanged();
}

void UiWidgetSpritesConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    // Each name belongs to the slot of the same index: i = 7 reads "Coin" into the slot of Coin().
    // The loop runs over sprites_, so there must be a name for every slot.
    static const char* const names[] = {"TabNormal",   "TabActive",    "TabDisabled", "CheckboxOff",
                                        "CheckboxOn",  "SliderTrack",  "SliderHandle", "Coin",
                                        "Lock",        "Tooltip",      "SlotHover"};
    for (std::size_t i = 0; i < sprites_.size(); ++i)
        sprites_[i] = Json::ReadSpriteField(data, names[i], sprites_[i], context);
}

} // namespace Runtime::UI::Theme
