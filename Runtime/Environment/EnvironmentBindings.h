#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Environment {

// Game time and the calendar that counts its days.
// The game clock, built from the calendar's values at install time: later edits of the
// calendar do not reach it. Fails naming what is missing (the calendar, its time-of-day
// controller or that controller's config).
void BindGameClock(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The scene's calendar, also as the waves' calendar.
void BindGameCalendar(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Environment
