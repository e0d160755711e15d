#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Shop {

// The player's coins, built by the container.
void BindWallet(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Shop
