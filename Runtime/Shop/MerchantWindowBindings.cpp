/*
 * Puts windows that already stand in the scene into the container, each under its own class and
 * under the interfaces other code asks for. Nothing is created here: a window the scene lacks
 * leaves its bindings out, and neither function reports it.
 */
#include "Runtime/Shop/MerchantWindowBindings.h"

#include "Engine/DI/Container.h"
#include "Engine/DI/SceneReferences.h"
#include "Runtime/Shop/MerchantDeliveryChest.h"
#include "Runtime/Shop/MerchantVisitController.h"
#include "Runtime/Shop/IMerchantDeliveryChestWindow.h"
#include "Runtime/Shop/IMerchantShopWindow.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/UI/Windows/DeliveryChestWindow.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"

namespace Runtime::Shop {

void BindMerchantShopWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    // The window trades through the merchant's services, bound only when the scene has the merchant.
    if (scene.Get<MerchantVisitController>() == nullptr || scene.Get<MerchantDeliveryChest>() == nullptr) return;
    // Reached only with both the visit controller and the delivery chest in the scene; a shop
    // window without them stays unbound.
    if (UI::Windows::MerchantShopWindow* window = scene.Get<UI::Windows::MerchantShopWindow>()) {
        // One window fills all three bindings, so the shop and trader roles share its state.
        container.Bind<UI::Windows::MerchantShopWindow>().FromInstance(*window);
        container.Bind<IMerchantTraderWindow>().FromInstance(*window);
        container.Bind<IMerchantShopWindow>().FromInstance(*window);
    }
}

void BindDeliveryChestWindow(Engine::DI::Container& container, const Engine::DI::SceneReferences& scene) {
    // Unlike the shop window, this one is bound without checking for the merchant.
    if (UI::Windows::DeliveryChestWindow* window = scene.Get<UI::Windows::DeliveryChestWindow>()) {
        container.Bind<UI::Windows::DeliveryChestWindow>().FromInstance(*window);
        container.Bind<IMerchantDeliveryChestWindow>().FromInstance(*window);
    }
}

} // namespace Runtime::Shop
