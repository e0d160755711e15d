/*
 * Binds the accelerator service as a single in the container; its constructor arguments follow the
 * service's own Inject list, and the scene references play no part in it.
 */
#include "Runtime/Processes/ProcessBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/Processes/ProcessAccelerationService.h"

namespace Runtime::Processes {

void BindProcessAcceleration(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<ProcessAccelerationService>().AsSingle();
}

} // namespace Runtime::Processes
