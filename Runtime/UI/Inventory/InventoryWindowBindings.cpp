#include "Runtime/UI/Inventory/InventoryWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"

namespace Runtime::UI::Inventory {

void BindInventoryDrag(Engine::DI::Container& container, const Installers::GameplayInstaller& /*installer*/) {
    container.Bind<InventoryDragService, Infrastructure::Services::Save::ISaveBlocker>()
        .To<InventoryDragService>()
        .AsSingle();
}

void BindPlayerInventoryWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (!installer.PlayerInventoryWindow) return;
    container.Bind<Windows::PlayerInventoryWindow>().FromInstance(*installer.PlayerInventoryWindow);
}

} // namespace Runtime::UI::Inventory
