/*
 * Handles the player using the shop computer. TryInteract asks the shop service whether it is
 * open, then asks the window to open, and publishes the opened signal once that has succeeded.
 */
#include "Runtime/Shop/MerchantComputerInteractable.h"

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Runtime/GameSignals/MerchantShopOpenedSignal.h"
#include "Runtime/Shop/IMerchantShopWindow.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"

namespace Runtime::Shop {

void MerchantComputerInteractable::Construct(MerchantShopService* shop, IMerchantShopWindow* window,
                                             Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                             UI::Common::IGameplayNotificationService* notifications) {
    shop_ = shop;
    window_ = window;
    signalBus_ = signalBus;
    notifications_ = notifications;
}

bool MerchantComputerInteractable::TryInteract(Player::Interactor& /*interactor*/) {
    if (shop_ == nullptr) return false;
    // A closed shop still counts as a handled interaction: the result is true even when there is
    // no notification service to show the notice.
    if (!shop_->IsShopAvailable()) {
        if (notifications_ != nullptr) notifications_->Show("Интернет-магазин пока недоступен.", NoticeSeconds);
        return true;
    }
    // Refusing before the publish keeps listeners from hearing of a shop that never appeared.
    if (window_ == nullptr || !window_->OpenShop()) return false;
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::MerchantShopOpenedSignal{});
    return true;
}

} // namespace Runtime::Shop
