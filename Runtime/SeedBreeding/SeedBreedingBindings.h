#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::SeedBreeding {

// The access policy the tutorial opens.
void BindSeedBreedingAccess(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The random provider and the result quality service.
void BindSeedBreedingQuality(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The discovery record over the scene's catalogue, then the scene's workbench.
void BindSeedBreeding(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::SeedBreeding
