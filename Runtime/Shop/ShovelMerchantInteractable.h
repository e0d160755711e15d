#pragma once
#include "Engine/Scene/Behaviour.h"
#include "Runtime/Interactable/Base/IInteractable.h"

namespace Runtime::Tutorial {
class CrawlerQuestDirector;
class ShovelQuestDirector;
} // namespace Runtime::Tutorial

namespace Runtime::Shop {

class IMerchantTraderWindow;
class ITraderGiftQuest;

// The trader stand by the road: serves the gift quest whose trader has a gift waiting.
class ShovelMerchantInteractable final : public Engine::Behaviour, public Interactable::Base::IInteractable {
public:
    // Set by the scene builder: the scene's gift quests; the shovel is served first.
    Tutorial::ShovelQuestDirector* Quest = nullptr;
    Tutorial::CrawlerQuestDirector* CrawlerQuest = nullptr;

    void Construct(IMerchantTraderWindow* window);

    // The quest the stand would serve now: the shovel while it is delivered and not taken,
    // else the watermelon while it can be claimed; none otherwise.
    ITraderGiftQuest* QuestToServe() const;
    // Refused when no quest has a gift waiting or no window opened.
    bool TryInteract(Player::Interactor& interactor) override;

private:
    IMerchantTraderWindow* window_ = nullptr;
};

} // namespace Runtime::Shop
