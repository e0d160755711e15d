#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Shop {

// The scene's pot placement, when the scene has one.
void BindPotPlacement(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Shop
