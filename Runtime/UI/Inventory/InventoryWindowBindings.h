#pragma once

namespace Engine::DI {
class Container;
}
namespace Runtime::Installers {
class GameplayInstaller;
}

namespace Runtime::UI::Inventory {

// The scene's one drag service, as itself and as the second save blocker (after the game
// over service), and the scene's player inventory window.
void BindInventoryDrag(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
void BindPlayerInventoryWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::UI::Inventory
