#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Infrastructure::Services::Inputs {

// The player's input: what gameplay reads, the pointer capture and the control locks.
// IInput by the installer's input mode; in the mobile mode also the touch commands (the touch
// controls bind the world taps).
void BindInput(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
// The cursor lock, then the desktop input runtime (non-lazy, ticked first).
void BindCursorLock(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);
void BindControlLocks(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Infrastructure::Services::Inputs
