#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::Plants::Growing {

// The accelerator use shared by pots and bioroot machines, built by the container.
void BindProcessAcceleration(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The scene's pot placement, when the scene has one.
void BindPotPlacement(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The scene's own pots, for the save.
void BindPlantPots(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::Plants::Growing
