/*
 * Binds a single GameplayAudioBridge under its own type and the initialise, tick and dispose
 * interfaces, so the container drives the same instance that injection hands out. NonLazy has it
 * built even when nothing asks for it.
 */
#include "Runtime/Audio/AudioBridgeBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Audio/GameplayAudioBridge.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"

namespace Runtime::Audio {

void BindGameplayAudioBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container
        .Bind<GameplayAudioBridge, Engine::DI::IInitializable, Engine::DI::ITickable, Engine::DI::IDisposable>()
        .To<GameplayAudioBridge>()
        .AsSingle()
        .NonLazy();
}

} // namespace Runtime::Audio
