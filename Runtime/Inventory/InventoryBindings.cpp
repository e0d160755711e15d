#include "Runtime/Inventory/InventoryBindings.h"

#include "Config/Inventory/Item/ItemQualityBalanceConfig.h"
#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/ItemQualityService.h"

namespace Runtime::Inventory {

void BindItemQualities(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    c.Bind<ItemQualityService>().AsSingle().WithArguments(
        static_cast<const Config::Inventory::Item::ItemQualityBalanceConfig*>(installer.ItemQualityBalance.get()));
}

void BindPlayerInventory(Engine::DI::Container& c, const Runtime::Installers::GameplayInstaller& installer) {
    if (!installer.PlayerInventory) return;
    c.Bind<Inventory>().FromInstance(*installer.PlayerInventory);
    c.Bind<IInventoryTransactionStore>().FromInstance(*installer.PlayerInventory);
}

} // namespace Runtime::Inventory
