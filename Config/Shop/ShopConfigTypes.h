#pragma once

namespace Engine { class AssetTypeRegistry; }

namespace Config::Shop {

// Registers the merchant's asset classes under their class names as "$type".
void RegisterShopConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Config::Shop
