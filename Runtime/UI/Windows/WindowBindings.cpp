#include "Runtime/UI/Windows/WindowBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/WorldSpace/WorldInspectCloseButton.h"

namespace Runtime::UI::Windows {

void BindWindowsController(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (!installer.WindowsController) return;
    container.Bind<WindowsController>().FromInstance(*installer.WindowsController);
    container.Bind<IWindowsController>().FromInstance(*installer.WindowsController);
}

void BindWorldInspectCloseButton(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.WorldInspectCloseButton) {
        container.Bind<WorldSpace::IWorldInspectCloseButton>().FromInstance(*installer.WorldInspectCloseButton);
    }
}

} // namespace Runtime::UI::Windows
