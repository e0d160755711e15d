#pragma once

namespace Engine::DI {
class Container;
}
namespace Runtime::Installers {
class GameplayInstaller;
}

namespace Runtime::UI::SeedBreeding {

// The scene's breeding window, as itself and as the workbench's presenter.
void BindSeedBreedingWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::UI::SeedBreeding
