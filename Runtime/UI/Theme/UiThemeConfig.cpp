/*
 * Holds the theme's references to its eight sub-assets, filled from JSON by Load or from code by
 * Configure. EnumerateDependencies returns them as base-class pointers, so an observer can
 * subscribe to all of them without knowing their concrete types.
 */
#include "Runtime/UI/Theme/UiThemeConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Theme {

bool UiThemeConfig::IsComplete() const {
    return palette_ && typography_ && metrics_ && buttons_ && panels_ && slots_ && progressBars_ && widgets_;
}

std::vector<std::shared_ptr<const UiThemeAsset>> UiThemeConfig::EnumerateDependencies() const {
    std::vector<std::shared_ptr<const UiThemeAsset>> assets;
    // Elements of an initializer_list are const, so the loop takes a copy by value and moves that
    // copy into the result. The returned pointers share ownership and stay valid even if the theme
    // is configured again.
    for (std::shared_ptr<const UiThemeAsset> asset : std::initializer_list<std::shared_ptr<const UiThemeAsset>>{
             palette_, typography_, metrics_, buttons_, panels_, slots_, progressBars_, widgets_}) {
        if (asset) assets.push_back(std::move(asset));
    }
    return assets;
}

// Every slot is overwritten, so a null argument clears that sub-asset instead of keeping the
// earlier one.
void UiThemeConfig::Configure(Ptr<UiPaletteConfig> palette, Ptr<UiTypographyConfig> typography,
                              Ptr<UiMetricsConfig> metrics, Ptr<UiButtonStylesConfig> buttons,
                              Ptr<UiPanelStylesConfig> panels, Ptr<UiSlotStylesConfig> slots,
                              Ptr<UiProgressBarStylesConfig> progressBars, Ptr<UiWidgetSpritesConfig> widgets) {
    palette_ = std::move(palette);
    typography_ = std::move(typography);
    metrics_ = std::move(metrics);
    buttons_ = std::move(buttons);
    panels_ = std::move(panels);
    slots_ = std::move(slots);
    progressBars_ = std::move(progressBars);
    widgets_ = std::move(widgets);
    // Raised once, after the last assignment, so a listener reading the theme never sees a mix of
    // old and new parts.
    NotifyChanged();
}

// Unlike Configure, this raises no Changed.
void UiThemeConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    palette_ = Engine::ReadAsset<UiPaletteConfig>(data, "Palette", context);
    typography_ = Engine::ReadAsset<UiTypographyConfig>(data, "Typography", context);
    metrics_ = Engine::ReadAsset<UiMetricsConfig>(data, "Metrics", context);
    buttons_ = Engine::ReadAsset<UiButtonStylesConfig>(data, "Buttons", context);
    panels_ = Engine::ReadAsset<UiPanelStylesConfig>(data, "Panels", context);
    slots_ = Engine::ReadAsset<UiSlotStylesConfig>(data, "Slots", context);
    progressBars_ = Engine::ReadAsset<UiProgressBarStylesConfig>(data, "ProgressBars", context);
    widgets_ = Engine::ReadAsset<UiWidgetSpritesConfig>(data, "Widgets", context);
}

} // namespace Runtime::UI::Theme
