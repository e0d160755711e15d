/*
 * Fills the three asset links from the JSON fields "Theme", "Components" and "Windows", each read
 * through the same load context and replacing the link held before.
 */
#include "Runtime/UI/Theme/UiBootstrapConfig.h"

#include <nlohmann/json.hpp>

#include "Engine/Resources/JsonFields.h"

namespace Runtime::UI::Theme {

void UiBootstrapConfig::Load(const nlohmann::json& data, Engine::AssetLoadContext& context) {
    theme_ = Engine::ReadAsset<UiThemeConfig>(data, "Theme", context);
    components_ = Engine::ReadAsset<UiComponentLibraryConfig>(data, "Components", context);
    windows_ = Engine::ReadAsset<UiWindowCatalogConfig>(data, "Windows", context);
}

} // namespace Runtime::UI::Theme
