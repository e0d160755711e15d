#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Infrastructure::Services::GameSignals {

// The scene's signal bus, under its interfaces and its dispose hook.
void BindGameSignals(Engine::DI::Container& container, const Runtime::Installers::GameplayInstaller& installer);

} // namespace Infrastructure::Services::GameSignals
