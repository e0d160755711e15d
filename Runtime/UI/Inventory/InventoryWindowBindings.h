#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::UI::Inventory {

// The scene's one drag service, as itself and as the second save blocker (after the game
// over service), and the scene's player inventory window.
void BindInventoryDrag(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
void BindPlayerInventoryWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::UI::Inventory
