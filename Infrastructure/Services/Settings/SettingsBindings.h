#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::Settings {

// The settings store and applier, then the settings service (non-lazy).
void BindGameSettings(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::Settings
