#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Runtime::Shop {

class IMerchantTraderWindow;
class ITraderGiftQuest;

// The trader stand by the road: serves the gift quest whose trader has a gift waiting.
class ShovelMerchantInteractable final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    // Set by the scene builder once the gift quests exist; the shovel quest is served first.
    ITraderGiftQuest* Quest = nullptr;
    ITraderGiftQuest* CrawlerQuest = nullptr;

    void Construct(IMerchantTraderWindow* window);

    // Refused when no quest has a gift waiting or no window opened.
    bool TryInteract(Player::Interactor& interactor) override;

private:
    IMerchantTraderWindow* window_ = nullptr;
};

} // namespace Runtime::Shop
