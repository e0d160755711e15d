#pragma once
#include <memory>
#include <string>

#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Runtime/Shop/ITraderGiftQuest.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::PlayerSaves {
class IPlayerSaveService;
struct RunStateSaveData;
} // namespace Infrastructure::Services::PlayerSaves
namespace Infrastructure::Services::Quests { class QuestController; }
namespace Infrastructure::Services::Save { class ISaveRequestService; }
namespace Runtime::Enemy::Spawning { class IWaveAvailabilityGate; }
namespace Runtime::Environment { class IGameClock; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Shop { class MerchantVisitController; enum class MerchantVisitState; }
namespace Runtime::UI::Common { class IGameplayNotificationService; }

namespace Runtime::Tutorial {

// The crawler warning: after the tenth wave the merchant comes back, even during a wave,
// with a free watermelon against the crawler of the eleventh. Until the player has taken it
// and closed the trader window the next wave waits and game time stands still.
class CrawlerQuestDirector final : public Engine::Behaviour, public Shop::ITraderGiftQuest {
public:
    static constexpr float ToastSeconds = 2.5f;

    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> CollectStep;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> DefendStep;
    std::shared_ptr<const Config::Inventory::Item::PlantItemConfig> Watermelon;
    std::shared_ptr<const Config::Shop::MerchantProductConfig> WatermelonProduct;
    std::shared_ptr<const Config::Shop::MerchantCatalogConfig> TraderCatalog;
    Shop::MerchantVisitController* Visit = nullptr;

    CrawlerQuestDirector();
    ~CrawlerQuestDirector() override;

    void Construct(Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves,
                   Infrastructure::Services::Save::ISaveRequestService* checkpoints,
                   Infrastructure::Services::Quests::QuestController* quests, Inventory::Inventory* inventory,
                   UI::Common::IGameplayNotificationService* notifications,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signals,
                   Enemy::Spawning::IWaveAvailabilityGate* waveGate, Environment::IGameClock* clock);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // The save's run-state record; none without save data.
    Infrastructure::Services::PlayerSaves::RunStateSaveData* State() const;
    // The shovel gift is unlocked and not taken yet: it is served first.
    bool ShovelPending() const;
    bool HoldsWaves() const { return waveBlock_ != nullptr; }
    bool HoldsClock() const { return clockPause_ != nullptr; }
    // False when a scene reference was missing at start: the quest then does nothing.
    bool IsOperational() const { return operational_; }

    bool CanClaim() const override;
    bool IsClaimed() const override;
    const Config::Shop::MerchantProductConfig* GiftProduct() const override { return WatermelonProduct.get(); }
    std::string GiftDescription() const override;
    std::string ClaimedMessage() const override;
    Shop::MerchantShopService* GetTraderShop(Shop::MerchantShopService& normalShop) override;
    void Claim() override;
    void OnTraderClosed() override;

private:
    bool CheckReferences();
    void Unlock();
    void RestoreQuestProgress();
    void EnsureGiftHold();
    void ReleaseHold();
    void OnWaveCompleted(int waveIndex);
    void OnVisitStateChanged(Shop::MerchantVisitState state);
    void CompleteStep(const Infrastructure::Services::Quests::QuestStepConfig* step);
    void Checkpoint();
    void Toast(const std::string& text);

    Infrastructure::Services::PlayerSaves::IPlayerSaveService* saves_ = nullptr;
    Infrastructure::Services::Save::ISaveRequestService* checkpoints_ = nullptr;
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
    Inventory::Inventory* inventory_ = nullptr;
    UI::Common::IGameplayNotificationService* notifications_ = nullptr;
    Infrastructure::Services::GameSignals::IGameSignalBus* signals_ = nullptr;
    Enemy::Spawning::IWaveAvailabilityGate* waveGate_ = nullptr;
    Environment::IGameClock* clock_ = nullptr;

    Engine::Subscription waveCompleted_;
    Engine::Subscription visitChanged_;
    Engine::Lease waveBlock_;
    Engine::Lease clockPause_;
    std::unique_ptr<Shop::MerchantShopService> traderShop_;
    bool visitRequested_ = false;
    bool operational_ = false;
};

} // namespace Runtime::Tutorial
