/*
 * Registers the merchant shop's objects with the dependency container. BindMerchantTrade sets up
 * the parts that need nothing from the scene: the trade policy, the random provider and the
 * assortment roller built on it. BindMerchant takes the truck and chest from the scene and binds
 * the schedule, the shop service and those two objects. The shop's factory resolves its
 * collaborators when it runs, so the policy and roller, like the wallet, inventory, signal bus,
 * save service, calendar and random source, must be bound by the time the shop is first resolved.
 */
#include "Runtime/Shop/MerchantBindings.h"

#include "Engine/Core/Errors.h"
#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Engine/Platform/IRandomValueSource.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Enemy/Spawning/IWaveGameCalendar.h"
#include "Runtime/Inventory/IInventoryTransactionStore.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Shop/MerchantAssortmentRoller.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/MerchantTradePolicy.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/UniformMerchantRandomValueProvider.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Shop {

void BindMerchantTrade(Engine::DI::Container& container, const Engine::DI::SceneReferences&) {
    container.Bind<IMerchantTradePolicy>().To<MerchantTradePolicy>().AsSingle();
    container.Bind<IMerchantRandomValueProvider>().To<UniformMerchantRandomValueProvider>().AsSingle();
    // Built by hand because the roller takes a raw pointer to the provider, so the provider has to
    // outlive it.
    container.Bind<MerchantAssortmentRoller>().FromMethod([](Engine::DI::Container& c) {
        return std::make_shared<MerchantAssortmentRoller>(&c.Resolve<IMerchantRandomValueProvider>());
    }).AsSingle();
}

void BindMerchant(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    MerchantVisitController* truck = scene.Get<MerchantVisitController>();
    MerchantDeliveryChest* chest = scene.Get<MerchantDeliveryChest>();
    // A scene without the merchant (tests of other features) binds none of it.
    if (truck == nullptr || chest == nullptr) return;
    // From here on a merchant is present, so a missing schedule or catalogue is a setup error and
    // stops the install instead of being skipped.
    if (!truck->Schedule) throw Engine::InvalidOperationError("GameplayInstaller requires the merchant truck's schedule.");
    const std::shared_ptr<const Config::Shop::MerchantCatalogConfig> catalog =
        scene.Asset<Config::Shop::MerchantCatalogConfig>();
    if (!catalog) throw Engine::InvalidOperationError("GameplayInstaller requires a MerchantCatalog.");
    const std::shared_ptr<const Config::Shop::MerchantScheduleConfig> schedule = truck->Schedule;
    // The cast removes const to suit the binding; the result still shares ownership with the
    // truck's own Schedule pointer.
    container.Bind<Config::Shop::MerchantScheduleConfig>().FromInstance(
        std::const_pointer_cast<Config::Shop::MerchantScheduleConfig>(schedule));
    // The service receives catalogue and schedule as raw pointers. Capturing the shared pointers
    // by value keeps both configs alive for as long as this factory exists, while the chest is
    // captured as a plain scene pointer.
    container.Bind<MerchantShopService>().FromMethod([catalog, schedule, chest](Engine::DI::Container& c) {
        return std::make_shared<MerchantShopService>(
            catalog.get(), &c.Resolve<Inventory::IInventoryTransactionStore>(), &c.Resolve<WalletService>(),
            &c.Resolve<Infrastructure::Services::GameSignals::IGameSignalBus>(), &c.Resolve<IMerchantTradePolicy>(),
            &c.Resolve<Infrastructure::Services::Save::ISaveRequestService>(), &c.Resolve<MerchantAssortmentRoller>(),
            &c.Resolve<Enemy::Spawning::IWaveGameCalendar>(), schedule.get(), chest, &c.Resolve<Engine::IRandomValueSource>());
    }).AsSingle();
    container.Bind<MerchantDeliveryChest>().FromInstance(*chest);
    container.Bind<MerchantVisitController>().FromInstance(*truck);
    container.Bind<IMerchantDeliveryArrivalService>().FromInstance(*truck);
}

} // namespace Runtime::Shop
