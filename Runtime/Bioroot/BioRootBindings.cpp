/*
 * Builds the service from the scene's listed processors and binds that finished instance, so the
 * container shares this one object.
 */
#include "Runtime/Bioroot/BioRootBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Bioroot/BioRootsService.h"

namespace Runtime::Bioroot {

void BindBioRoots(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<BioRootsService>().FromInstance(std::make_shared<BioRootsService>(scene.List<BioRootProcessor>()));
}

} // namespace Runtime::Bioroot
