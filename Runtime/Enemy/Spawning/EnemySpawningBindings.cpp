#include "Runtime/Enemy/Spawning/EnemySpawningBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Enemy::Spawning {

void BindEnemyDoorTarget(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    if (!installer.EnemyDoorTarget) return;
    c.Bind<Engine::Transform>()
        .FromInstance(*installer.EnemyDoorTarget)
        .WithId(Runtime::Installers::GameplayInstaller::DoorTargetId)
        .AsTransient();
}

} // namespace Runtime::Enemy::Spawning
