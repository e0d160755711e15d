/*
 * Registers the scene's door target transform in the container under its id, so injected code can
 * ask for it by that id. A scene without one leaves the id unbound.
 */
#include "Runtime/Enemy/Spawning/EnemySpawningBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Scene/Transform.h"
#include "Infrastructure/Services/SceneLoaders/GameplayBindingIds.h"

namespace Runtime::Enemy::Spawning {

void BindEnemyDoorTarget(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    const char* id = Infrastructure::Services::SceneLoaders::DoorTargetId;
    if (Engine::Transform* target = scene.Get<Engine::Transform>(id)) {
        c.Bind<Engine::Transform>().FromInstance(*target).WithId(id).AsTransient();
    }
}

} // namespace Runtime::Enemy::Spawning
