#pragma once

namespace Engine { class AssetTypeRegistry; }

namespace Config::Inventory {

// Registers the item and quality asset classes under their class names as "$type".
void RegisterInventoryConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Config::Inventory
