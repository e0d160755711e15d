#include "Runtime/Shop/MerchantComputerInteractable.h"

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Runtime/GameSignals/MerchantShopOpenedSignal.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"
#include "Runtime/UI/Windows/IWindowsController.h"
#include "Runtime/UI/Windows/MerchantShopWindow.h"

namespace Runtime::Shop {

void MerchantComputerInteractable::Construct(MerchantShopService* shop, UI::Windows::MerchantShopWindow* window,
                                             UI::Windows::IWindowsController* windowsController,
                                             Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                             UI::Common::IGameplayNotificationService* notifications) {
    shop_ = shop;
    window_ = window;
    windowsController_ = windowsController;
    signalBus_ = signalBus;
    notifications_ = notifications;
}

bool MerchantComputerInteractable::TryInteract(Player::Interactor& /*interactor*/) {
    if (shop_ == nullptr) return false;
    if (!shop_->IsShopAvailable()) {
        if (notifications_ != nullptr) notifications_->Show("Интернет-магазин пока недоступен.", NoticeSeconds);
        return true;
    }
    if (window_ == nullptr || windowsController_ == nullptr) return false;
    windowsController_->Open(static_cast<UI::Windows::IWindow*>(window_));
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::MerchantShopOpenedSignal{});
    return true;
}

} // namespace Runtime::Shop
