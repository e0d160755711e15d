/*
 * Registers the plants' shared services with the container: the projectile pools, the plant
 * places, the plant field and the placement policy. The places service is built at once from the
 * scene's list, while the others are left to the container as single instances.
 */
#include "Runtime/Plants/PlantBindings.h"

#include <memory>

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Enemy/Core/PlantFieldService.h"
#include "Runtime/Factory/ISceneObjectFactory.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacementPolicy.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlacesService.h"
#include "Runtime/Plants/Attack/PeaProjectilePool.h"
#include "Runtime/Plants/Attack/WatermelonProjectilePool.h"

namespace Runtime::Plants {

namespace PlantPlace = Interactable::Target::PlantPlace;

// Each pool is bound under two types that lead to one instance, so a user of the interface and a
// user of the class share the same pool.
void BindProjectilePools(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<Attack::PeaProjectilePool, Attack::IPeaProjectilePool>().To<Attack::PeaProjectilePool>().AsSingle();
    container.Bind<Attack::WatermelonProjectilePool, Engine::DI::IDisposable>()
        .To<Attack::WatermelonProjectilePool>()
        .AsSingle();
}

// The list is read during binding, so the scene references must already hold the places.
void BindPlantPlaces(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    container.Bind<PlantPlace::PlantPlacesService>().FromInstance(
        std::make_shared<PlantPlace::PlantPlacesService>(scene.List<PlantPlace::PlantPlace>()));
}

// Ignores the scene argument but keeps the signature it shares with the other binding functions.
void BindPlantField(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<Enemy::Core::IPlantFieldService>().To<Enemy::Core::PlantFieldService>().AsSingle();
    container.Bind<PlantPlace::IPlantPlacementPolicy>().To<PlantPlace::PlantPlacementPolicy>().AsSingle();
}

} // namespace Runtime::Plants
