#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Bioroot {

// The scene's bioroot machines, as a service made from the installer's list.
void BindBioRoots(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Bioroot
