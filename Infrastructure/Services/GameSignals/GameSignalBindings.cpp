/*
 * Binds one shared bus instance under its own type, both signal interfaces and the dispose hook,
 * so publishers and history readers meet on the same object.
 */
#include "Infrastructure/Services/GameSignals/GameSignalBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/GameSignals/GameSignalBus.h"

namespace Infrastructure::Services::GameSignals {

void BindGameSignals(Engine::DI::Container& c, const Engine::DI::SceneReferences&) {
    c.Bind<GameSignalBus, IGameSignalBus, IGameSignalHistory, Engine::DI::IDisposable>().To<GameSignalBus>().AsSingle();
}

} // namespace Infrastructure::Services::GameSignals
