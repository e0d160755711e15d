#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Installers {

// The scene's cameras by id; so far the camera anchor (transient).
void BindCameras(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Runtime::Installers
