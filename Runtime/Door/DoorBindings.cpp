/*
 * Hands scene doors to the container: the simple ones wrapped in one shared service, the single
 * Door as an existing instance that both of its types resolve to.
 */
#include "Runtime/Door/DoorBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Door/Door.h"
#include "Runtime/Door/SimpleDoorsService.h"
#include "Runtime/Enemy/Core/IDoor.h"

namespace Runtime::Doors {

void BindSimpleDoors(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<SimpleDoorsService>().FromInstance(std::make_shared<SimpleDoorsService>(scene.List<SimpleDoor>()));
}

void BindDoor(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    Door* door = scene.Get<Door>();
    // Without a door in the scene, neither type is bound.
    if (!door) return;
    container.Bind<Door>().FromInstance(*door);
    container.Bind<Enemy::Core::IDoor>().FromInstance(*door);
}

} // namespace Runtime::Doors
