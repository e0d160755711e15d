/*
 * Registers the breeding services with the dependency container in three separate steps: access,
 * quality, and the discovery service with its workbench. The interfaces are bound to their
 * implementations as singles, so users of the container share one policy and one random source.
 * Only the last step depends on what the scene holds.
 */
#include "Runtime/SeedBreeding/SeedBreedingBindings.h"

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/SeedBreeding/SeedBreedingAccessPolicy.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/SeedBreeding/UniformSeedBreedingRandomValueProvider.h"

namespace Runtime::SeedBreeding {

void BindSeedBreedingAccess(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<ISeedBreedingAccessPolicy>().To<SeedBreedingAccessPolicy>().AsSingle();
}

void BindSeedBreedingQuality(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<ISeedBreedingRandomValueProvider>().To<UniformSeedBreedingRandomValueProvider>().AsSingle();
    container.Bind<SeedBreedingQualityService>().AsSingle();
}

void BindSeedBreeding(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    // A scene without a catalogue (tests of other features) has no breeding.
    const std::shared_ptr<const Config::SeedBreeding::SeedBreedingCatalogConfig> catalog =
        scene.Asset<Config::SeedBreeding::SeedBreedingCatalogConfig>();
    if (!catalog) return;
    // The factory captures the shared pointer by value, which keeps the catalogue alive as long as
    // the factory exists; the service itself stores only a raw pointer.
    container.Bind<SeedBreedingService>()
        .FromMethod([catalog](Engine::DI::Container&) { return std::make_shared<SeedBreedingService>(catalog.get()); })
        .AsSingle();
    // The workbench already exists in the scene, so it is bound as an instance rather than
    // created, and a scene may do without one.
    if (SeedBreedingWorkbench* workbench = scene.Get<SeedBreedingWorkbench>()) {
        container.Bind<SeedBreedingWorkbench>().FromInstance(*workbench);
    }
}

} // namespace Runtime::SeedBreeding
