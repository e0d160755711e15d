#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::SeedBreeding {

// The scene's breeding window, as itself and as the workbench's presenter.
void BindSeedBreedingWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::SeedBreeding
