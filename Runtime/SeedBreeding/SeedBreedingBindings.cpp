#include "Runtime/SeedBreeding/SeedBreedingBindings.h"

#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/SeedBreeding/SeedBreedingAccessPolicy.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"
#include "Runtime/SeedBreeding/UniformSeedBreedingRandomValueProvider.h"

namespace Runtime::SeedBreeding {

void BindSeedBreedingAccess(Engine::DI::Container& container, const Installers::GameplayInstaller&) {
    container.Bind<ISeedBreedingAccessPolicy>().To<SeedBreedingAccessPolicy>().AsSingle();
}

void BindSeedBreedingQuality(Engine::DI::Container& container, const Installers::GameplayInstaller&) {
    container.Bind<ISeedBreedingRandomValueProvider>().To<UniformSeedBreedingRandomValueProvider>().AsSingle();
    container.Bind<SeedBreedingQualityService>().AsSingle();
}

void BindSeedBreeding(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    // A scene without a catalogue (tests of other features) has no breeding.
    if (!installer.SeedBreedingCatalog) return;
    const std::shared_ptr<const Config::SeedBreeding::SeedBreedingCatalogConfig> catalog =
        installer.SeedBreedingCatalog;
    container.Bind<SeedBreedingService>()
        .FromMethod([catalog](Engine::DI::Container&) { return std::make_shared<SeedBreedingService>(catalog.get()); })
        .AsSingle();
    if (installer.SeedBreedingWorkbench != nullptr) {
        container.Bind<SeedBreedingWorkbench>().FromInstance(*installer.SeedBreedingWorkbench);
    }
}

} // namespace Runtime::SeedBreeding
