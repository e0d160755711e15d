#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Enemy::Spawning {

// Where the zombies head for: the door target transform, by id.
void BindEnemyDoorTarget(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Runtime::Enemy::Spawning
