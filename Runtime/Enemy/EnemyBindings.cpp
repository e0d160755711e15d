#include "Runtime/Enemy/EnemyBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"
#include "Runtime/GrassCutters/GrassCutterPlacementService.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Placement/PlacementVisualizationService.h"

namespace Runtime::Enemy {

void BindZombieDiscovery(Engine::DI::Container& c, const Installers::GameplayInstaller&) {
    c.Bind<Encyclopedia::ZombieDiscoveryService>().AsSingle();
}

void BindWaveGate(Engine::DI::Container& c, const Installers::GameplayInstaller&) {
    c.Bind<Spawning::IWaveAvailabilityGate>().To<Spawning::WaveAvailabilityGate>().AsSingle();
}

void BindPlacementVisualization(Engine::DI::Container& c, const Installers::GameplayInstaller&) {
    c.Bind<Placement::PlacementVisualizationService, Placement::IPlacementVisualizationService,
           Engine::DI::IInitializable, Engine::DI::IDisposable>()
        .To<Placement::PlacementVisualizationService>()
        .AsSingle()
        .NonLazy();
}

void BindGrassCutterPlacement(Engine::DI::Container& c, const Installers::GameplayInstaller& installer) {
    if (installer.GrassCutterPlacementService)
        c.Bind<GrassCutters::GrassCutterPlacementService>().FromInstance(*installer.GrassCutterPlacementService);
}

void BindEnemiesRegistry(Engine::DI::Container& c, const Installers::GameplayInstaller&) {
    c.Bind<Spawning::EnemiesService>().AsSingle();
}

void BindGrassCutters(Engine::DI::Container& c, const Installers::GameplayInstaller& installer) {
    c.Bind<GrassCutters::GrassCuttersService>().FromInstance(
        std::make_shared<GrassCutters::GrassCuttersService>(installer.SceneGrassCutters));
}

void BindEnemySpawner(Engine::DI::Container& c, const Installers::GameplayInstaller& installer) {
    if (installer.EnemySpawner) c.Bind<Spawning::EnemySpawner>().FromInstance(*installer.EnemySpawner);
}

void BindWaveDirector(Engine::DI::Container& c, const Installers::GameplayInstaller& installer) {
    if (!installer.WaveDirector) return;
    c.Bind<Spawning::WaveDirector>().FromInstance(*installer.WaveDirector);
    c.Bind<GameOver::ISecondChanceWaves>().FromInstance(*installer.WaveDirector);
}

} // namespace Runtime::Enemy
