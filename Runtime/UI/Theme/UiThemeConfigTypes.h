#pragma once

namespace Engine {
class AssetTypeRegistry;
}

namespace Runtime::UI::Theme {

// Registers the theme's asset classes under their class names.
void RegisterUiThemeConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Runtime::UI::Theme
