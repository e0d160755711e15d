#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Player {

// The player camera by id (the scene's object).
void BindPlayerCamera(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The player's interaction driver (the HUD reads its interactor).
void BindPlayerInteraction(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
void BindPlayerSaveTarget(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Player
