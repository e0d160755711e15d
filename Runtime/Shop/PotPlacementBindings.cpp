/*
 * Offers the scene's own pot placement service to the container, and leaves the type unbound when
 * the scene has none.
 */
#include "Runtime/Shop/PotPlacementBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Shop/PotPlacementService.h"

namespace Runtime::Shop {

void BindPotPlacement(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (PotPlacementService* placement = scene.Get<PotPlacementService>()) {
        container.Bind<PotPlacementService>().FromInstance(*placement);
    }
}

} // namespace Runtime::Shop
