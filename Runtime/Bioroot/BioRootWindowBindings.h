#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Bioroot {

// The scene's bioroot window, when it has one, under its own type and as the machines'
// IBioRootWorkbenchWindow (the machines then work as workbenches).
void BindBioRootWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Bioroot
