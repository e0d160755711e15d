#pragma once

namespace Engine::DI { class Container; }
namespace Runtime::Installers { class GameplayInstaller; }

namespace Runtime::UI::Windows {

// The windows controller, under its own type and as IWindowsController.
void BindWindowsController(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);
// The shared close button of world inspection views.
void BindWorldInspectCloseButton(Engine::DI::Container& container, const Installers::GameplayInstaller& installer);

} // namespace Runtime::UI::Windows
