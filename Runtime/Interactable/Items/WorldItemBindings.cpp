/*
 * Builds one WorldItemsService over the scene's listed world items while binding, and gives the
 * container that instance through a shared pointer.
 */
#include "Runtime/Interactable/Items/WorldItemBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"

namespace Runtime::Interactable::Items {

void BindWorldItems(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<WorldItemsService>().FromInstance(std::make_shared<WorldItemsService>(scene.List<WorldItem>()));
}

} // namespace Runtime::Interactable::Items
