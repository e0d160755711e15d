#pragma once
#include <memory>
#include <string>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialOutput.h"
#include "Engine/Core/Event.h"
#include "Engine/Routines/Routine.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Runtime/Tutorial/DisposableBag.h"
#include "Runtime/Tutorial/DisposableLease.h"

namespace Config::Inventory::Item {
class BioRootMaterialItemConfig;
class InventoryItemConfig;
class ProcessAcceleratorItemConfig;
} // namespace Config::Inventory::Item
namespace Config::Shop { class MerchantCatalogConfig; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests {
class QuestConfig;
class QuestController;
class QuestStepConfig;
} // namespace Infrastructure::Services::Quests
namespace Runtime::Bioroot { class BioRootsService; }
namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class EnemyWaveConfig;
class WaveDirector;
} // namespace Runtime::Enemy::Spawning
namespace Runtime::Environment { class GameCalendar; }
namespace Runtime::GameSignals { struct MerchantItemSoldSignal; }
namespace Runtime::Interactable::Target::PlantPlace {
class IPlantPlacementPolicy;
class PlantPlace;
} // namespace Runtime::Interactable::Target::PlantPlace
namespace Runtime::Inventory { class Inventory; }
namespace Runtime::Shop {
class IMerchantDeliveryArrivalService;
class IMerchantTradePolicy;
class MerchantShopService;
class WalletService;
} // namespace Runtime::Shop
namespace Runtime::UI::Guidance {
class GuidancePoint;
class ITutorialGuidanceService;
class QuestGuidanceGroup;
} // namespace Runtime::UI::Guidance

namespace Runtime::Tutorial {

// The script of the first game day: turns what the player does into progress of the
// day-one quest's thirteen steps, holds the step's leases on other systems (planting only
// on the marked places, the calendar pauses, the purchase restriction, the truck called at
// once), tops up the merchant's stock and the player's coins so the accelerator steps can
// be finished, starts the first wave once the plants are taken and the next once the quest
// is done, and tells the guidance which markers of the step show. It keeps nothing in the
// save: every lease is re-derived from the quest's state, so each refresh may run any time.
class Day1TutorialQuestDirector : public Engine::Behaviour {
public:
    using QuestPtr = std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig>;
    using StepPtr = std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig>;
    using ItemPtr = std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig>;
    using Outputs = std::vector<Config::Inventory::Item::BioRootMaterialOutput>;

    // Set by the template's builder.
    QuestPtr Quest;
    StepPtr ReadNoteStep;
    StepPtr GoToGreenhouseStep;
    StepPtr TakePlantsStep;
    StepPtr PlantDefendersStep;
    StepPtr SurviveWaveStep;
    StepPtr CollectBodiesStep;
    StepPtr FeedBioRootStep;
    StepPtr BuyProcessAcceleratorsStep;
    StepPtr CollectProcessAcceleratorsStep;
    StepPtr AccelerateBioRootStep;
    StepPtr CollectBioRootOutputStep;
    StepPtr StartGrowingPlantStep;
    StepPtr AcceleratePlantGrowthStep;
    ItemPtr RequiredPlantItem;
    ItemPtr RequiredBodyItem;
    std::shared_ptr<const Config::Inventory::Item::ProcessAcceleratorItemConfig> RequiredProcessAccelerator;
    int RequiredProcessAcceleratorCount = 2;
    // Unset matches any wave config; an index below 0 any index.
    std::shared_ptr<const Enemy::Spawning::EnemyWaveConfig> RequiredWave;
    int RequiredWaveIndex = 0;
    int PlantDefendersWaveFallbackProgress = 3;
    int RequiredZombieDefeats = 1;
    // Unset matches any material.
    std::shared_ptr<const Config::Inventory::Item::BioRootMaterialItemConfig> RequiredBioRootMaterial;
    Outputs FeedBioRootBonusOutputs;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                   Interactable::Target::PlantPlace::IPlantPlacementPolicy* placementPolicy,
                   Environment::GameCalendar* gameCalendar, UI::Guidance::ITutorialGuidanceService* guidance,
                   Inventory::Inventory* playerInventory, Bioroot::BioRootsService* bioRootsService,
                   Shop::WalletService* wallet, Shop::MerchantShopService* shop, Shop::IMerchantTradePolicy* tradePolicy,
                   Shop::IMerchantDeliveryArrivalService* deliveryArrival, Enemy::Spawning::WaveDirector* waveDirector);

    // The editor's bounds: at least one defeat, an index of at least -1, a fallback of at
    // least 1, every bonus output normalised.
    void OnValidate();
    // What makes this director fail its steps, named with the director and the item: an
    // accelerator the catalogue does not sell, a top-up whose price overflows, a
    // plant-defenders group without plant places.
    std::vector<std::string> CheckContent(const Config::Shop::MerchantCatalogConfig* catalog,
                                          const std::vector<UI::Guidance::QuestGuidanceGroup*>& groups) const;

    void ActivateTutorial();
    void DeactivateTutorial();

    // The refresh operations: each reads the quest's state afresh and is safe to repeat.
    // A fault in one is logged and skips only that lease or top-up.
    void RefreshPlantingRestriction();
    void ClearPlantingRestriction();
    void RefreshPrePlantingCalendarPause();
    void ReleasePrePlantingCalendarPause() { prePlantingCalendarPause_.Clear(); }
    void RefreshAcceleratorPurchase();
    void ReleaseAcceleratorTradeRestrictions() { acceleratorPurchaseRestriction_.Clear(); }
    void RefreshAcceleratorProcessPause();
    void ReleaseAcceleratorProcessPause() { acceleratorProcessCalendarPause_.Clear(); }
    void RefreshImmediateDeliveryExpectation();
    void ReleaseImmediateDeliveryExpectation() { immediateDeliveryExpectation_.Clear(); }
    void RefreshTutorialDelivery();
    void RefreshTakePlantsProgress();
    void RepairLegacyCollectOutputState();
    void RefreshGuidance(const Infrastructure::Services::Quests::QuestStepConfig* step);
    void RefreshTutorialWaveState();

    bool HoldsPrePlantingCalendarPause() const { return prePlantingCalendarPause_.IsActive(); }
    bool HoldsAcceleratorPurchaseRestriction() const { return acceleratorPurchaseRestriction_.IsActive(); }
    bool HoldsImmediateDeliveryExpectation() const { return immediateDeliveryExpectation_.IsActive(); }
    bool HoldsAcceleratorProcessCalendarPause() const { return acceleratorProcessCalendarPause_.IsActive(); }
    std::size_t SignalSubscriptionCount() const { return subscriptions_.Count(); }
    const std::vector<Interactable::Target::PlantPlace::PlantPlace*>& TutorialPlantPlaces() const {
        return tutorialPlantPlaces_;
    }
    bool WaveStartRequested() const { return waveStartRequested_; }

    // The component of type T on the point's target or the nearest of its parents.
    template <class T> static T* TryGetTargetComponent(const UI::Guidance::GuidancePoint* point);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Start() override;

private:
    using Step = Infrastructure::Services::Quests::QuestStepConfig;

    bool AddProgress(const StepPtr& step, int amount);
    bool IsCurrent(const StepPtr& step) const;
    bool IsActive(const StepPtr& step) const;
    bool IsCompleted(const StepPtr& step) const;
    bool QuestMatches(const Infrastructure::Services::Quests::QuestConfig& quest) const;
    static bool StepMatches(const Step* step, const StepPtr& expected);
    bool WaveMatches(const Enemy::Spawning::EnemyWaveConfig* wave, int waveIndex) const;
    bool MaterialMatches(const Config::Inventory::Item::BioRootMaterialItemConfig* material) const;
    bool IsQuestRunning() const;

    void SubscribeQuestEvents();
    void SubscribeSignals();
    void SubscribeWaveEvents();
    void UnsubscribeWaveEvents();
    void TryStartWave();
    void TryStartWaveFromQuestState();
    void StartNextWaveAfterTutorial();
    void RefreshCurrentGuidance();
    void OnTutorialItemSold(const GameSignals::MerchantItemSoldSignal& signal);

    void OnStepStarted(const Infrastructure::Services::Quests::QuestConfig& quest, const Step& step);
    void OnStepCompleted(const Infrastructure::Services::Quests::QuestConfig& quest, const Step& step);
    void OnQuestCompleted(const Infrastructure::Services::Quests::QuestConfig& quest);
    void OnWaveProgressChanged(const Enemy::Spawning::EnemyWaveConfig* wave, int waveIndex, int defeated);

    // Runs one refresh, logging what it threw, so the refreshes after it still run.
    template <class F> void Guarded(const char* what, F&& refresh);
    void RefreshAcceleratorPurchaseUnguarded();
    void RefreshGuidanceUnguarded(const Step* step);
    Engine::Routine StartUp();

    Infrastructure::Services::Quests::QuestController* Quests() const;

    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Interactable::Target::PlantPlace::IPlantPlacementPolicy* placementPolicy_ = nullptr;
    Engine::WeakRef<Environment::GameCalendar> gameCalendar_;
    UI::Guidance::ITutorialGuidanceService* guidance_ = nullptr;
    Engine::WeakRef<Engine::Object> guidanceObject_;
    bool guidanceIsObject_ = false;
    Engine::WeakRef<Inventory::Inventory> playerInventory_;
    Bioroot::BioRootsService* bioRootsService_ = nullptr;
    Shop::WalletService* wallet_ = nullptr;
    Shop::MerchantShopService* shop_ = nullptr;
    Shop::IMerchantTradePolicy* tradePolicy_ = nullptr;
    Shop::IMerchantDeliveryArrivalService* deliveryArrival_ = nullptr;
    Engine::WeakRef<Enemy::Spawning::WaveDirector> waveDirector_;

    DisposableBag subscriptions_;
    DisposableLease prePlantingCalendarPause_;
    DisposableLease acceleratorPurchaseRestriction_;
    DisposableLease immediateDeliveryExpectation_;
    DisposableLease acceleratorProcessCalendarPause_;
    Engine::Subscription stepStarted_;
    Engine::Subscription stepCompleted_;
    Engine::Subscription questCompleted_;
    Engine::Subscription waveProgress_;
    Engine::WeakRef<Enemy::Spawning::EnemySpawner> subscribedEnemySpawner_;
    std::vector<Interactable::Target::PlantPlace::PlantPlace*> tutorialPlantPlaces_;
    std::vector<UI::Guidance::GuidancePoint*> guidancePoints_;
    bool readNoteCompleted_ = false;
    bool feedBioRootCompleted_ = false;
    bool waveStartRequested_ = false;
};

} // namespace Runtime::Tutorial

#include "Engine/Scene/GameObject.h"
#include "Engine/Scene/Transform.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"

template <class T>
T* Runtime::Tutorial::Day1TutorialQuestDirector::TryGetTargetComponent(const UI::Guidance::GuidancePoint* point) {
    if (point == nullptr) return nullptr;
    return point->ResolvedTarget().GetGameObject().template GetComponentInParent<T>(true);
}
