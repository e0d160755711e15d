#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Player {

// The player camera by id (the scene's object).
void BindPlayerCamera(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The player's interaction driver (the HUD reads its interactor).
void BindPlayerInteraction(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
void BindPlayerSaveTarget(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Player
