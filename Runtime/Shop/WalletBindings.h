#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Shop {

// The player's coins, built by the container.
void BindWallet(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Shop
