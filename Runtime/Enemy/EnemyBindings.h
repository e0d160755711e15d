#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Enemy {

// The zombie module's rows of the composition root, each called in the table's order.
// The zombie discovery record.
void BindZombieDiscovery(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The wave availability gate.
void BindWaveGate(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The living-zombies registry.
void BindEnemiesRegistry(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The scene's enemy spawner.
void BindEnemySpawner(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The scene's wave director, also as the game over's view of the waves.
void BindWaveDirector(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Enemy
