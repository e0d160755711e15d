#include "Runtime/Interactable/Items/WorldItemBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Interactable/Items/WorldItemsService.h"

namespace Runtime::Interactable::Items {

void BindWorldItems(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    container.Bind<WorldItemsService>().FromInstance(std::make_shared<WorldItemsService>(installer.SceneWorldItems));
}

} // namespace Runtime::Interactable::Items
