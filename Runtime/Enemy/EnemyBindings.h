#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Enemy {

// The zombie module's rows of the composition root, each called in the table's order.
// The zombie discovery record.
void BindZombieDiscovery(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The wave availability gate.
void BindWaveGate(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// Placement visualisation (non-lazy, initialised and disposed by the container).
void BindPlacementVisualization(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The scene's mower placement service.
void BindGrassCutterPlacement(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The living-zombies registry.
void BindEnemiesRegistry(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The service over the scene's mowers (a missing list counts as empty).
void BindGrassCutters(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The scene's enemy spawner.
void BindEnemySpawner(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The scene's wave director, also as the game over's view of the waves.
void BindWaveDirector(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Enemy
