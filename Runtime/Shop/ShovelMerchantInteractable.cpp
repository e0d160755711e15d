#include "Runtime/Shop/ShovelMerchantInteractable.h"

#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/Shop/ITraderGiftQuest.h"

namespace Runtime::Shop {

void ShovelMerchantInteractable::Construct(IMerchantTraderWindow* window) { window_ = window; }

bool ShovelMerchantInteractable::TryInteract(Player::Interactor& /*interactor*/) {
    ITraderGiftQuest* quest = nullptr;
    if (Quest != nullptr && Quest->CanClaim()) {
        quest = Quest;
    } else if (CrawlerQuest != nullptr && CrawlerQuest->CanClaim()) {
        quest = CrawlerQuest;
    }
    if (quest == nullptr || window_ == nullptr) return false;
    // Only a window that actually opened counts as a use.
    return window_->OpenForTrader(*quest);
}

} // namespace Runtime::Shop
