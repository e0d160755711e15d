/*
 * Registers one window object from the scene under two types, so a request for either resolves to
 * the same instance; a scene without the window leaves both types unbound.
 */
#include "Runtime/Bioroot/BioRootWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Bioroot/BioRootInventoryWindow.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"

namespace Runtime::Bioroot {

void BindBioRootWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (BioRootInventoryWindow* window = scene.Get<BioRootInventoryWindow>()) {
        container.Bind<BioRootInventoryWindow>().FromInstance(*window);
        container.Bind<IBioRootWorkbenchWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::Bioroot
