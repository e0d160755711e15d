#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Infrastructure::Services::GameSignals {

// The scene's signal bus, under its interfaces and its dispose hook.
void BindGameSignals(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Infrastructure::Services::GameSignals
