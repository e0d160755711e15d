#include "Runtime/Environment/EnvironmentBindings.h"

#include <memory>

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/Hooks.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/Environment/GameClock.h"
#include "Runtime/Environment/TimeOfDayConfig.h"
#include "Runtime/Environment/TimeOfDayController.h"
#include "Runtime/Installers/GameplayInstaller.h"

namespace Runtime::Environment {

void BindGameClock(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    const GameCalendar* calendar = installer.GameCalendar;
    if (!calendar) throw Engine::InvalidOperationError("GameplayInstaller requires a GameCalendar.");
    const TimeOfDayController* timeOfDay = calendar->TimeOfDay;
    if (!timeOfDay) throw Engine::InvalidOperationError("GameplayInstaller requires the GameCalendar's TimeOfDayController.");
    if (!timeOfDay->Config) {
        throw Engine::InvalidOperationError("GameplayInstaller requires the TimeOfDayController's TimeOfDayConfig.");
    }
    auto clock = std::make_shared<GameClock>(timeOfDay->Config->CycleDurationSeconds, calendar->AdvanceTime,
                                             calendar->TimeScale());
    c.Bind<GameClock, IGameClock, Engine::DI::ITickable>().FromInstance(std::move(clock));
}

void BindGameCalendar(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    c.Bind<GameCalendar>().FromInstance(*installer.GameCalendar);
    c.Bind<Enemy::Spawning::IWaveGameCalendar>().FromInstance(*installer.GameCalendar);
}

} // namespace Runtime::Environment
