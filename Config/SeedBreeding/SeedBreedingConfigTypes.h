#pragma once

namespace Engine {
class AssetTypeRegistry;
}

namespace Config::SeedBreeding {

// Registers the breeding catalogue, its entries and its recipes under their class names.
void RegisterSeedBreedingConfigTypes(Engine::AssetTypeRegistry& registry);

} // namespace Config::SeedBreeding
