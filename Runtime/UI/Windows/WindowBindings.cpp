#include "Runtime/UI/Windows/WindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/Render/Camera.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/UI/Windows/WindowsController.h"
#include "Runtime/UI/Windows/WorldInspectCloseButton.h"

namespace Runtime::UI::Windows {

void BindWindowsController(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (!installer.WindowsController) return;
    container.Bind<WindowsController>().FromInstance(*installer.WindowsController);
    container.Bind<IWindowsController>().FromInstance(*installer.WindowsController);
}

void BindUiCamera(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (!installer.UiCamera) return;
    container.Bind<Engine::Camera>().FromInstance(*installer.UiCamera).WithId(Installers::GameplayInstaller::UICameraId);
}

void BindWorldInspectCloseButton(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.WorldInspectCloseButton) {
        container.Bind<IWorldInspectCloseButton>().FromInstance(*installer.WorldInspectCloseButton);
    }
}

} // namespace Runtime::UI::Windows
