#include "Runtime/Shop/MerchantWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Runtime/Installers/GameplayInstaller.h"
#include "Runtime/Shop/IMerchantDeliveryChestWindow.h"
#include "Runtime/Shop/IMerchantShopWindow.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"

namespace Runtime::Shop {

void BindMerchantShopWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    // The window trades through the merchant's services, bound only when the scene has the merchant.
    if (installer.MerchantVisitController == nullptr || installer.MerchantDeliveryChest == nullptr) return;
    if (UI::Windows::MerchantShopWindow* window = installer.MerchantShopWindow) {
        container.Bind<UI::Windows::MerchantShopWindow>().FromInstance(*window);
        container.Bind<IMerchantTraderWindow>().FromInstance(*window);
        container.Bind<IMerchantShopWindow>().FromInstance(*window);
    }
}

void BindDeliveryChestWindow(Engine::DI::Container& container, const Installers::GameplayInstaller& installer) {
    if (UI::Windows::DeliveryChestWindow* window = installer.DeliveryChestWindow) {
        container.Bind<UI::Windows::DeliveryChestWindow>().FromInstance(*window);
        container.Bind<IMerchantDeliveryChestWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::Shop
