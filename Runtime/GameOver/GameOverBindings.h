#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::GameOver {

// The game-over service: non-lazy, an initialise hook and the first save blocker.
void BindGameOver(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::GameOver
