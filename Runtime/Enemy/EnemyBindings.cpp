/*
 * Registers the enemy services with the dependency container, one function per service. The
 * discovery service, wave gate and enemy registry are bound by type for the container to provide,
 * while the spawner and wave director are objects already in the scene and are bound as those
 * instances.
 */
#include "Runtime/Enemy/EnemyBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/PlayerSaves/IPlayerSaveService.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Encyclopedia/ZombieDiscoveryService.h"
#include "Runtime/Enemy/Spawning/EnemiesService.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/GameOver/ISecondChanceWaves.h"

namespace Runtime::Enemy {

void BindZombieDiscovery(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<Encyclopedia::ZombieDiscoveryService>().AsSingle();
}

void BindWaveGate(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<Spawning::IWaveAvailabilityGate>().To<Spawning::WaveAvailabilityGate>().AsSingle();
}

void BindEnemiesRegistry(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<Spawning::EnemiesService>().AsSingle();
}

// A scene without a spawner gets no binding, so whatever needs one there must cope with its
// absence.
void BindEnemySpawner(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    if (Spawning::EnemySpawner* spawner = scene.Get<Spawning::EnemySpawner>()) {
        c.Bind<Spawning::EnemySpawner>().FromInstance(*spawner);
    }
}

// Both bindings name the same object, so code using ISecondChanceWaves acts on the very director
// that runs the waves. Without one in the scene, neither is bound.
void BindWaveDirector(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    Spawning::WaveDirector* waves = scene.Get<Spawning::WaveDirector>();
    if (!waves) return;
    c.Bind<Spawning::WaveDirector>().FromInstance(*waves);
    c.Bind<GameOver::ISecondChanceWaves>().FromInstance(*waves);
}

} // namespace Runtime::Enemy
