#pragma once

namespace Engine::DI {
class Container;
class SceneReferences;
} // namespace Engine::DI

namespace Runtime::Installers {

// The scene's cameras by id; so far the camera anchor (transient).
void BindCameras(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene);

} // namespace Runtime::Installers
