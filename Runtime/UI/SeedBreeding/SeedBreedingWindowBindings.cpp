/*
 * Registers one scene object under two types, so that code asking the container for the window or
 * for the presenter interface gets the same instance. A scene without the window leaves both
 * unbound.
 */
#include "Runtime/UI/SeedBreeding/SeedBreedingWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/UI/SeedBreeding/SeedBreedingWindow.h"

namespace Runtime::UI::SeedBreeding {

void BindSeedBreedingWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    SeedBreedingWindow* window = scene.Get<SeedBreedingWindow>();
    if (window == nullptr) return;
    container.Bind<SeedBreedingWindow>().FromInstance(*window);
    container.Bind<Runtime::SeedBreeding::ISeedBreedingInteractionPresenter>().FromInstance(*window);
}

} // namespace Runtime::UI::SeedBreeding
