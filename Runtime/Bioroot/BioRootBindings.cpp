#include "Runtime/Bioroot/BioRootBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/BioRootsService.h"

namespace Runtime::Bioroot {

void BindBioRoots(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<BioRootsService>().FromInstance(std::make_shared<BioRootsService>(scene.List<BioRootProcessor>()));
}

void BindBioRootWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (BioRootInventoryWindow* window = scene.Get<BioRootInventoryWindow>()) {
        container.Bind<BioRootInventoryWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::Bioroot
