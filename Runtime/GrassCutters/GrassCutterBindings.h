#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::GrassCutters {

// The scene's mower placement service.
void BindGrassCutterPlacement(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The service over the scene's mowers (a missing list counts as empty).
void BindGrassCutters(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::GrassCutters
