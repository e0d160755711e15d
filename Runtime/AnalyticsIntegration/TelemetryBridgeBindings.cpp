/*
 * Binds a single GameplayTelemetryBridge under its own type and the initialise and dispose
 * interfaces, so the container's lifecycle calls reach the same instance that injection hands out.
 * NonLazy has it built even when nothing asks for it.
 */
#include "Runtime/AnalyticsIntegration/TelemetryBridgeBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/AnalyticsIntegration/GameplayTelemetryBridge.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/UI/Windows/IWindowsController.h"

namespace Runtime::AnalyticsIntegration {

void BindGameplayTelemetryBridge(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<GameplayTelemetryBridge, Engine::DI::IInitializable, Engine::DI::IDisposable>()
        .To<GameplayTelemetryBridge>()
        .AsSingle()
        .NonLazy();
}

} // namespace Runtime::AnalyticsIntegration
