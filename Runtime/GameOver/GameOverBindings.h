#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::GameOver {

// The game-over service: non-lazy, an initialise hook and the first save blocker.
void BindGameOver(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::GameOver
