#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Bioroot {

// The scene's bioroot window, when it has one, under its own type and as the machines'
// IBioRootWorkbenchWindow (the machines then work as workbenches).
void BindBioRootWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Bioroot
