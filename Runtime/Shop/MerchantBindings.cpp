#include "Runtime/Shop/MerchantBindings.h"

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/UniformMerchantRandomValueProvider.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"

namespace Runtime::Shop {

void BindMerchantTrade(Engine::DI::Container& container, const Installers::GameplayInstaller& /*installer*/) {
    container.Bind<IMerchantTradePolicy>().To<MerchantTradePolicy>().AsSingle();
    container.Bind<IMerchantRandomValueProvider>().To<UniformMerchantRandomValueProvider>().AsSingle();
    container.Bind<MerchantAssortmentRoller>().FromMethod([](Engine::DI::Container& c) {
        return std::make_shared<MerchantAssortmentRoller>(&c.Resolve<IMerchantRandomValueProvider>());
    }).AsSingle();
}

void BindMerchant(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    // A scene without the merchant (tests of other features) binds none of it.
    if (installer.MerchantVisitController == nullptr || installer.MerchantDeliveryChest == nullptr) return;
    if (!installer.MerchantVisitController->Schedule) {
        throw Engine::InvalidOperationError("GameplayInstaller requires the merchant truck's schedule.");
    }
    if (!installer.MerchantCatalog) throw Engine::InvalidOperationError("GameplayInstaller requires a MerchantCatalog.");
    const std::shared_ptr<const Config::Shop::MerchantScheduleConfig> schedule = installer.MerchantVisitController->Schedule;
    const std::shared_ptr<const Config::Shop::MerchantCatalogConfig> catalog = installer.MerchantCatalog;
    container.Bind<Config::Shop::MerchantScheduleConfig>().FromInstance(
        std::const_pointer_cast<Config::Shop::MerchantScheduleConfig>(schedule));
    MerchantDeliveryChest* chest = installer.MerchantDeliveryChest;
    container.Bind<MerchantShopService>().FromMethod([catalog, schedule, chest](Engine::DI::Container& c) {
        return std::make_shared<MerchantShopService>(
            catalog.get(), &c.Resolve<Inventory::IInventoryTransactionStore>(), &c.Resolve<WalletService>(),
            &c.Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>(), &c.Resolve<IMerchantTradePolicy>(),
            &c.Resolve<Infrastructure::Services::Save::ISaveRequestService>(), &c.Resolve<MerchantAssortmentRoller>(),
            &c.Resolve<Enemy::Spawning::IWaveGameCalendar>(), schedule.get(), chest, &c.Resolve<Engine::IRandomValueSource>());
    }).AsSingle();
    container.Bind<MerchantDeliveryChest>().FromInstance(*chest);
    container.Bind<MerchantVisitController>().FromInstance(*installer.MerchantVisitController);
    container.Bind<IMerchantDeliveryArrivalService>().FromInstance(*installer.MerchantVisitController);
    if (UI::Windows::MerchantShopWindow* window = installer.MerchantShopWindow) {
        container.Bind<UI::Windows::MerchantShopWindow>().FromInstance(*window);
        container.Bind<IMerchantTraderWindow>().FromInstance(*window);
    }
}

void BindDeliveryChestWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (installer.DeliveryChestWindow) container.Bind<UI::Windows::DeliveryChestWindow>().FromInstance(*installer.DeliveryChestWindow);
}

} // namespace Runtime::Shop
