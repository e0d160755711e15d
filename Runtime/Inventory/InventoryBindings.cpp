/*
 * Registers the item quality service and the scene's player inventory with the dependency
 * injection container.
 */
#include "Runtime/Inventory/InventoryBindings.h"

#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace Runtime::Inventory {

void BindItemQualities(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    c.Bind<ItemQualityService>().AsSingle().WithArguments(
        scene.Asset<Config::Inventory::Item::ItemQualityBalanceConfig>().get());
}

void BindPlayerInventory(Engine::DI::Container& c, const Engine::DI::SceneReferences& scene) {
    Inventory* inventory = scene.Get<Inventory>();
    // A scene without an inventory is accepted: both bindings below are then left out.
    if (!inventory) return;
    c.Bind<Inventory>().FromInstance(*inventory);
    // Same object as the line above, so transactions and direct reads work on the same slots.
    c.Bind<IInventoryTransactionStore>().FromInstance(*inventory);
}

} // namespace Runtime::Inventory
