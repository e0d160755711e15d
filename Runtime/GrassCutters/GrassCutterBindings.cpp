/*
 * Registers the scene's mower services with the container, each taken from or built on what the
 * scene references hold.
 */
#include "Runtime/GrassCutters/GrassCutterBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"

namespace Runtime::GrassCutters {

void BindGrassCutterPlacement(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (GrassCutterPlacementService* placement = scene.Get<GrassCutterPlacementService>()) {
        // Binds the scene's own object, and only if there is one; otherwise the type stays unbound
        // here.
        container.Bind<GrassCutterPlacementService>().FromInstance(*placement);
    }
}

void BindGrassCutters(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    // Bound even when the scene has no mowers.
    container.Bind<GrassCuttersService>().FromInstance(std::make_shared<GrassCuttersService>(scene.List<GrassCutter>()));
}

} // namespace Runtime::GrassCutters
