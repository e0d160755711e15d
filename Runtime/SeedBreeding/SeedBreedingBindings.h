#pragma once

namespace Engine::DI {
class Container;
}
namespace Runtime::Installers {
class GameplayInstaller;
}

namespace Runtime::SeedBreeding {

// The access policy the tutorial opens.
void BindSeedBreedingAccess(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The random provider and the result quality service.
void BindSeedBreedingQuality(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The discovery record over the scene's catalogue, then the scene's workbench.
void BindSeedBreeding(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::SeedBreeding
