#include "Runtime/Door/DoorBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Enemy/Core/IDoor.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Doors {

void BindSimpleDoors(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    container.Bind<SimpleDoorsService>().FromInstance(std::make_shared<SimpleDoorsService>(installer.SceneSimpleDoors));
}

void BindDoor(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (!installer.Door) return;
    container.Bind<Door>().FromInstance(*installer.Door);
    container.Bind<Enemy::Core::IDoor>().FromInstance(*installer.Door);
}

} // namespace Runtime::Doors
