#include "Runtime/Bioroot/BioRootBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Bioroot {

void BindBioRoots(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    container.Bind<BioRootsService>().FromInstance(std::make_shared<BioRootsService>(installer.SceneBioRoots));
}

} // namespace Runtime::Bioroot
