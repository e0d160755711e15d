#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Plants::Growing {

// The scene's own pots, for the save.
void BindPlantPots(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Plants::Growing
