/*
 * Decides at each interaction which gift quest the trader stand serves and opens the trader window
 * for it. No choice is stored, so quest progress shows at the next use.
 */
#include "Runtime/Shop/ShovelMerchantInteractable.h"

#include "Infrastructure/Services/PlayerSaves/RunStateSaveData.h"
#include "Runtime/Shop/IMerchantTraderWindow.h"
#include "Runtime/Tutorial/CrawlerQuestDirector.h"
#include "Runtime/Tutorial/ShovelQuestDirector.h"

namespace Runtime::Shop {

void ShovelMerchantInteractable::Construct(IMerchantTraderWindow* window) { window_ = window; }

ITraderGiftQuest* ShovelMerchantInteractable::QuestToServe() const {
    if (Quest != nullptr) {
        const auto* state = Quest->State();
        // Once the shovel is claimed this test fails, and the stand moves on to the crawler quest.
        if (state != nullptr && state->ShovelDelivered && !state->ShovelClaimed) return Quest;
    }
    if (CrawlerQuest != nullptr && CrawlerQuest->CanClaim()) return CrawlerQuest;
    return nullptr;
}

bool ShovelMerchantInteractable::TryInteract(Player::Interactor& /*interactor*/) {
    ITraderGiftQuest* quest = QuestToServe();
    if (quest == nullptr || window_ == nullptr) return false;
    // Only a window that actually opened counts as a use.
    return window_->OpenForTrader(*quest);
}

} // namespace Runtime::Shop
