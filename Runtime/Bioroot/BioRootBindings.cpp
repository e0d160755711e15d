#include "Runtime/Bioroot/BioRootBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Bioroot {

void BindBioRoots(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    container.Bind<BioRootsService>().FromInstance(std::make_shared<BioRootsService>(installer.SceneBioRoots));
}

void BindBioRootWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.BioRootInventoryWindow != nullptr)
        container.Bind<BioRootInventoryWindow>().FromInstance(*installer.BioRootInventoryWindow);
}

} // namespace Runtime::Bioroot
