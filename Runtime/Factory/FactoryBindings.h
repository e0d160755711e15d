#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Factory {

// The scene object factory over the scene's own container.
void BindObjectFactory(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Factory
