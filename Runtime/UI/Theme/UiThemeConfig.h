#pragma once
#include <memory>
#include <vector>

#include "Runtime/UI/Theme/UiButtonStylesConfig.h"
#include "Runtime/UI/Theme/UiMetricsConfig.h"
#include "Runtime/UI/Theme/UiPaletteConfig.h"
#include "Runtime/UI/Theme/UiPanelStylesConfig.h"
#include "Runtime/UI/Theme/UiProgressBarStylesConfig.h"
#include "Runtime/UI/Theme/UiSlotStylesConfig.h"
#include "Runtime/UI/Theme/UiThemeAsset.h"
#include "Runtime/UI/Theme/UiTypographyConfig.h"
#include "Runtime/UI/Theme/UiWidgetSpritesConfig.h"

namespace Runtime::UI::Theme {

// A theme: one of each sub-asset, referred to and not owned (themes may share them).
// A theme lacking a sub-asset is still a theme; what needs the missing part does nothing.
class UiThemeConfig final : public UiThemeAsset {
public:
    template <class T>
    using Ptr = std::shared_ptr<const T>;

    const Ptr<UiPaletteConfig>& Palette() const { return palette_; }
    const Ptr<UiTypographyConfig>& Typography() const { return typography_; }
    const Ptr<UiMetricsConfig>& Metrics() const { return metrics_; }
    const Ptr<UiButtonStylesConfig>& Buttons() const { return buttons_; }
    const Ptr<UiPanelStylesConfig>& Panels() const { return panels_; }
    const Ptr<UiSlotStylesConfig>& Slots() const { return slots_; }
    const Ptr<UiProgressBarStylesConfig>& ProgressBars() const { return progressBars_; }
    const Ptr<UiWidgetSpritesConfig>& Widgets() const { return widgets_; }

    // All eight sub-assets are set.
    bool IsComplete() const;
    // The set sub-assets in field order (palette, typography, metrics, buttons, panels,
    // slots, progress bars, widgets), missing ones skipped; a fresh list every call.
    std::vector<std::shared_ptr<const UiThemeAsset>> EnumerateDependencies() const;

    // Sets all eight and raises Changed of the theme only.
    void Configure(Ptr<UiPaletteConfig> palette, Ptr<UiTypographyConfig> typography, Ptr<UiMetricsConfig> metrics,
                   Ptr<UiButtonStylesConfig> buttons, Ptr<UiPanelStylesConfig> panels, Ptr<UiSlotStylesConfig> slots,
                   Ptr<UiProgressBarStylesConfig> progressBars, Ptr<UiWidgetSpritesConfig> widgets);

    void Load(const nlohmann::json& data, Engine::AssetLoadContext& context) override;

private:
    Ptr<UiPaletteConfig> palette_;
    Ptr<UiTypographyConfig> typography_;
    Ptr<UiMetricsConfig> metrics_;
    Ptr<UiButtonStylesConfig> buttons_;
    Ptr<UiPanelStylesConfig> panels_;
    Ptr<UiSlotStylesConfig> slots_;
    Ptr<UiProgressBarStylesConfig> progressBars_;
    Ptr<UiWidgetSpritesConfig> widgets_;
};

} // namespace Runtime::UI::Theme
