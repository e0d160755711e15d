#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Inventory {

// Items: their qualities and the player's inventory.
// The item qualities, from the installer's balance asset.
void BindItemQualities(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The player's inventory, also as the transaction store: the only Inventory binding.
void BindPlayerInventory(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Inventory
