#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Environment {

// Game time and the calendar that counts its days.
// The game clock, built from the calendar's values at install time: later edits of the
// calendar do not reach it. Fails naming what is missing (the calendar, its time-of-day
// controller or that controller's config).
void BindGameClock(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);
// The scene's calendar, also as the waves' calendar.
void BindGameCalendar(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Runtime::Environment
