#include "Runtime/UI/SeedBreeding/SeedBreedingWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

namespace Runtime::UI::SeedBreeding {

void BindSeedBreedingWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.SeedBreedingWindow == nullptr) return;
    container.Bind<SeedBreedingWindow>().FromInstance(*installer.SeedBreedingWindow);
    container.Bind<Runtime::SeedBreeding::ISeedBreedingInteractionPresenter>().FromInstance(
        *installer.SeedBreedingWindow);
}

} // namespace Runtime::UI::SeedBreeding
