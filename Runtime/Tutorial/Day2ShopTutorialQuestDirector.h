#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Tutorial/DisposableBag.h"
#include "Runtime/Tutorial/DisposableLease.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Config::SeedBreeding { class SeedCrossRecipeConfig; }
namespace Config::Shop { class MerchantCatalogConfig; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Enemy::Spawning {
class IWaveAvailabilityGate;
class WaveDirector;
enum class WaveLoopPhase;
} // namespace Runtime::Enemy::Spawning
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::SeedBreeding { class ISeedBreedingAccessPolicy; }
namespace Runtime::Shop {
class IMerchantDeliveryArrivalService;
class IMerchantTradePolicy;
class MerchantShopService;
class WalletService;
} // namespace Runtime::Shop

namespace Runtime::Tutorial {

// The second tutorial: once day one is done and the shop is open it starts the day-two
// quest (buy the two breeding materials, take them out of the delivery, start the cross).
// While the quest runs it stops game time, holds back the second wave, lets only the
// missing materials be bought, tops up their stock and the player's coins, calls the
// truck at once and keeps the workbench locked until the cross step. Nothing of its own
// is saved: every lease is re-derived from the quest's state.
class Day2ShopTutorialQuestDirector : public Engine::Behaviour {
public:
    using QuestPtr = std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig>;
    using StepPtr = std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig>;
    using ItemPtr = std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>;

    // Set by the template's builder.
    QuestPtr Quest;
    QuestPtr PrerequisiteQuest;
    StepPtr BuyBreedingMaterialsStep;
    StepPtr CollectBreedingMaterialsStep;
    StepPtr StartBreedingStep;
    ItemPtr RequiredPeaSeed;
    ItemPtr RequiredFrostCulture;
    // Unset accepts any cross.
    std::shared_ptr<const Config::SeedBreeding::SeedCrossRecipeConfig> RequiredBreedingRecipe;

    // Every service may be missing; each operation tests the ones it uses.
    void Construct(Infrastructure::Services::Quests::QuestController* quests,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signals,
                   Environment::GameCalendar* calendar, Enemy::Spawning::IWaveAvailabilityGate* waveGate,
                   Enemy::Spawning::WaveDirector* waveDirector, Shop::WalletService* wallet,
                   Shop::MerchantShopService* shop, Shop::IMerchantDeliveryArrivalService* deliveryArrival,
                   Inventory::Inventory* playerInventory, Shop::IMerchantTradePolicy* tradePolicy,
                   SeedBreeding::ISeedBreedingAccessPolicy* breedingAccess);

    // What keeps this director from finishing its quest, each naming the director: a
    // material the catalogue does not sell (or not from day 1, when the quest starts), a
    // sum of prices that overflows, a quest that starts itself.
    std::vector<std::string> CheckContent(const Config::Shop::MerchantCatalogConfig* catalog) const;

    void ActivateTutorial();
    void DeactivateTutorial();

    void TryStartTutorial();
    void StartTutorialAfterPrerequisite();
    void SyncBreedingMaterialsProgress();
    void SyncCollectedMaterialsProgress();
    void RefreshCalendarPause();
    void RefreshWaveReservation();
    void RefreshTradeRestrictions();
    void RefreshBreedingAccess();
    void RefreshImmediateDeliveryExpectation();
    void RefreshTutorialDelivery();
    void EnsureCurrentStepResources();

    bool HoldsCalendarPause() const { return calendarPause_.IsActive(); }
    bool HoldsWaveReservation() const { return waveReservation_.IsActive(); }
    bool HoldsPurchaseRestriction() const { return purchaseRestriction_.IsActive(); }
    bool HoldsImmediateDeliveryExpectation() const { return immediateDeliveryExpectation_.IsActive(); }
    std::size_t SignalSubscriptionCount() const { return subscriptions_.Count(); }
    // The materials neither held nor ordered, pea seed first.
    std::vector<const Config::Inventory::Item::InventoryItemConfig*> MissingMaterials() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    using Step = Infrastructure::Services::Quests::QuestStepConfig;
    using Item = Config::Inventory::Item::InventoryItemConfig;

    Infrastructure::Services::Quests::QuestController* Quests() const;
    bool QuestMatches(const Infrastructure::Services::Quests::QuestConfig& quest) const;
    bool IsActive(const StepPtr& step) const;
    bool IsCurrent(const StepPtr& step) const;
    bool IsQuestRunning() const;
    bool IsHeld(const Item* item) const;
    bool IsHeldOrOrdered(const Item* item) const;
    bool IsMaterial(const Item* item) const;
    bool CanStart(bool requirePrerequisite) const;
    void StartAndRefresh();
    void RefreshStartedQuest();
    void EnsurePurchases(const std::vector<const Item*>& items);
    void SyncProgress(const StepPtr& step, int target);
    void ReleaseAll();

    void OnQuestCompleted(const Infrastructure::Services::Quests::QuestConfig& quest);
    void OnQuestStepChanged(const Infrastructure::Services::Quests::QuestConfig& quest);

    // Runs one operation, logging what it threw, so the ones after it still run.
    template <class F> void Guarded(const char* what, F&& operation);

    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> quests_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signals_ = nullptr;
    Engine::WeakRef<Environment::GameCalendar> calendar_;
    Enemy::Spawning::IWaveAvailabilityGate* waveGate_ = nullptr;
    Engine::WeakRef<Enemy::Spawning::WaveDirector> waveDirector_;
    Shop::WalletService* wallet_ = nullptr;
    Shop::MerchantShopService* shop_ = nullptr;
    Shop::IMerchantDeliveryArrivalService* deliveryArrival_ = nullptr;
    Engine::WeakRef<Inventory::Inventory> playerInventory_;
    Shop::IMerchantTradePolicy* tradePolicy_ = nullptr;
    SeedBreeding::ISeedBreedingAccessPolicy* breedingAccess_ = nullptr;

    DisposableBag subscriptions_;
    DisposableLease calendarPause_;
    DisposableLease waveReservation_;
    DisposableLease purchaseRestriction_;
    DisposableLease immediateDeliveryExpectation_;
    Engine::Subscription questCompleted_;
    Engine::Subscription stepStarted_;
    Engine::Subscription stepCompleted_;
    Engine::Subscription wavePhase_;
    Engine::Subscription inventorySlot_;
};

} // namespace Runtime::Tutorial
