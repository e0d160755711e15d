#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::Inputs {

// The player's input: what gameplay reads, the pointer capture and the control locks.
// IInput by the installer's input mode; in the mobile mode also the touch commands (the touch
// controls bind the world taps).
void BindInput(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);
// The cursor lock, then the desktop input runtime (non-lazy, ticked first).
void BindCursorLock(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);
void BindControlLocks(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::Inputs
