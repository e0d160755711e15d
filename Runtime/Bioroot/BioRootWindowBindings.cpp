#include "Runtime/Bioroot/BioRootWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Bioroot {

void BindBioRootWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (BioRootInventoryWindow* window = installer.BioRootInventoryWindow) {
        container.Bind<BioRootInventoryWindow>().FromInstance(*window);
        container.Bind<IBioRootWorkbenchWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::Bioroot
