/*
 * Registers the scene's game clock and calendar with the dependency container. The clock is
 * created here and handed over as a shared pointer, while the calendar is an existing scene object
 * bound by reference. BindGameClock checks that the calendar exists; BindGameCalendar dereferences
 * it directly, so it needs a scene that has one.
 */
#include "Runtime/Environment/EnvironmentBindings.h"

#include <memory>

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"

namespace Runtime::Environment {

void BindGameClock(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    const GameCalendar* calendar = scene.Get<GameCalendar>();
    if (!calendar) throw Engine::InvalidOperationError("GameplayInstaller requires a GameCalendar.");
    // Each check guards the next dereference, so their order has to stay.
    const TimeOfDayController* timeOfDay = calendar->TimeOfDay;
    if (!timeOfDay) throw Engine::InvalidOperationError("GameplayInstaller requires the GameCalendar's TimeOfDayController.");
    if (!timeOfDay->Config) {
        throw Engine::InvalidOperationError("GameplayInstaller requires the TimeOfDayController's TimeOfDayConfig.");
    }
    auto clock = std::make_shared<GameClock>(timeOfDay->Config->CycleDurationSeconds, calendar->AdvanceTime,
                                             calendar->TimeScale());
    // One instance serves all three types; the ITickable binding is what gets it ticked every
    // frame.
    c.Bind<GameClock, IGameClock, Engine::DI::ITickable>().FromInstance(std::move(clock));
}

void BindGameCalendar(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    GameCalendar& calendar = *scene.Get<GameCalendar>();
    c.Bind<GameCalendar>().FromInstance(calendar);
    c.Bind<Enemy::Spawning::IWaveGameCalendar>().FromInstance(calendar);
}

} // namespace Runtime::Environment
