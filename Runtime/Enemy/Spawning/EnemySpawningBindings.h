#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Enemy::Spawning {

// Where the zombies head for: the door target transform, by id.
void BindEnemyDoorTarget(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Enemy::Spawning
