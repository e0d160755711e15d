#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Bioroot {

// The scene's bioroot machines, as a service made from the installer's list.
void BindBioRoots(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Bioroot
