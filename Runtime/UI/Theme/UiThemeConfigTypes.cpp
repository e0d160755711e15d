/*
 * Ties name strings to the config classes of the UI theme code, so one call makes a registry know
 * them all. Besides the theme and its eight sub-assets, it covers the component library, the
 * window catalog and the bootstrap config.
 */
#include "Runtime/UI/Theme/UiThemeConfigTypes.h"

#include "Engine/Resources/AssetTypeRegistry.h"
#include "Runtime/UI/Theme/UiBootstrapConfig.h"

namespace Runtime::UI::Theme {

void RegisterUiThemeConfigTypes(Engine::AssetTypeRegistry& registry) {
    // The string is independent of the template argument: renaming a class leaves its registered
    // name as it was.
    registry.Register<UiPaletteConfig>("UiPaletteConfig");
    registry.Register<UiTypographyConfig>("UiTypographyConfig");
    registry.Register<UiMetricsConfig>("UiMetricsConfig");
    registry.Register<UiButtonStylesConfig>("UiButtonStylesConfig");
    registry.Register<UiPanelStylesConfig>("UiPanelStylesConfig");
    registry.Register<UiSlotStylesConfig>("UiSlotStylesConfig");
    registry.Register<UiProgressBarStylesConfig>("UiProgressBarStylesConfig");
    registry.Register<UiWidgetSpritesConfig>("UiWidgetSpritesConfig");
    registry.Register<UiThemeConfig>("UiThemeConfig");
    registry.Register<UiComponentLibraryConfig>("UiComponentLibraryConfig");
    registry.Register<UiWindowCatalogConfig>("UiWindowCatalogConfig");
    registry.Register<UiBootstrapConfig>("UiBootstrapConfig");
}

} // namespace Runtime::UI::Theme
