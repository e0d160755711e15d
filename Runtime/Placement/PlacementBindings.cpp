/*
 * Registers the placement visualization service with the container under its own type, its service
 * interface and the container's lifecycle interfaces.
 */
#include "Runtime/Placement/PlacementBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Placement/PlacementVisualizationService.h"

namespace Runtime::Placement {

void BindPlacementVisualization(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    // One instance answers for all four types, and NonLazy has it created without waiting for a
    // request.
    container
        .Bind<PlacementVisualizationService, IPlacementVisualizationService, Engine::DI::IInitializable,
              Engine::DI::IDisposable>()
        .To<PlacementVisualizationService>()
        .AsSingle()
        .NonLazy();
}

} // namespace Runtime::Placement
