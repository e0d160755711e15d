/*
 * Registers the drag service and the player inventory window with the container. The window is
 * bound only when the scene yields one, so this function leaves the type unbound otherwise.
 */
#include "Runtime/UI/Inventory/InventoryWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Infrastructure/Services/Save/ISaveBlocker.h"
#include "Runtime/UI/Inventory/InventoryDragService.h"
#include "Runtime/UI/Windows/PlayerInventoryWindow.h"

namespace Runtime::UI::Inventory {

void BindInventoryDrag(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    // Both contracts share one binding, so whoever asks about saving sees the drag in progress.
    container.Bind<InventoryDragService, Infrastructure::Services::Save::ISaveBlocker>()
        .To<InventoryDragService>()
        .AsSingle();
}

void BindPlayerInventoryWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    if (Windows::PlayerInventoryWindow* window = scene.Get<Windows::PlayerInventoryWindow>()) {
        container.Bind<Windows::PlayerInventoryWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::UI::Inventory
