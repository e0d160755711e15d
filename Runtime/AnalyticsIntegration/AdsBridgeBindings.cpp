/*
 * Registers the gameplay ads bridge with the scene's dependency container, as one shared object
 * that also answers to the container's initialise and dispose interfaces. The scene references are
 * taken but not used.
 */
#include "Runtime/AnalyticsIntegration/AdsBridgeBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Infrastructure/Services/Inputs/IPlayerControlLockService.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/AnalyticsIntegration/GameplayAdsBridge.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameOver/IGameOverService.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::AnalyticsIntegration {

void BindGameplayAdsBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    // NonLazy makes the container build the bridge even when nothing else asks for it.
    container.Bind<GameplayAdsBridge, Engine::DI::IInitializable, Engine::DI::IDisposable>()
        .To<GameplayAdsBridge>()
        .AsSingle()
        .NonLazy();
}

} // namespace Runtime::AnalyticsIntegration
