#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Inventory {

// Items: their qualities and the player's inventory.
// The item qualities, from the installer's balance asset.
void BindItemQualities(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);
// The player's inventory, also as the transaction store: the only Inventory binding.
void BindPlayerInventory(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Runtime::Inventory
