#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Doors {

// The service over the scene's simple doors; an empty list gives an empty service.
void BindSimpleDoors(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The house door, under its own type and as the scene's one IDoor.
void BindDoor(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Doors
