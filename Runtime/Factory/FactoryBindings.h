#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Factory {

// The scene object factory over the scene's own container.
void BindObjectFactory(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Runtime::Factory
