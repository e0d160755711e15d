/*
 * Runs one configured quest by turning game signals into step progress, and shapes the game around
 * the step in hand. A matching signal adds progress on the quest controller, whose step events
 * then lead back to the refresh methods here. Those read the quest state afresh and take or
 * release the planting restriction, calendar pauses, purchase restriction and delivery
 * expectation, so they can be repeated after activation, start-up and step changes. Construct
 * supplies the services and activates; disabling or destroying the behaviour releases the holds
 * and drops the subscriptions. Work that can fail runs under Guarded, so one failing part does not
 * stop the others.
 */
#include "Runtime/Tutorial/Day1TutorialQuestDirector.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/Inventory/Item/PlantItemConfig.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Time/Time.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/Bioroot/BioRootsService.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/BioRootContentsChangedSignal.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"
#include "Runtime/GameSignals/MerchantDeliveryItemCollectedSignal.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/PlantPlacedSignal.h"
#include "Runtime/GameSignals/PlantPotHarvestedSignal.h"
#include "Runtime/GameSignals/PlantPotSeedPlantedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/GameSignals/ReadableNoteClosedSignal.h"
#include "Runtime/GameSignals/SimpleDoorOpenStateChangedSignal.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"
#include "Runtime/Interactable/Target/PlantPlace/IPlantPlacementPolicy.h"
#include "Runtime/Interactable/Target/PlantPlace/PlantPlace.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Shop/IMerchantDeliveryArrivalService.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Guidance/GuidancePoint.h"
#include "Runtime/UI/Guidance/ITutorialGuidanceService.h"
#include "Runtime/UI/Guidance/QuestGuidanceGroup.h"

namespace Runtime::Tutorial {

namespace {

using Config::Inventory::Item::InventoryItemConfig;
using Config::Inventory::Item::SameItem;
using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepConfig;
using Infrastructure::Services::Quests::QuestStepState;
using Interactable::Target::PlantPlace::PlantPlace;
using UI::Guidance::GuidancePoint;
namespace Signals = Runtime::GameSignals;

// amount × price in 32 bits; an overflow throws rather than paying out a wrapped figure.
int CheckedPrice(int amount, int price) {
    int total = 0;
    // The builtin returns true when the product does not fit an int. 3 × 50 gives 150, while
    // 100000 × 30000 would need 3000000000, above the limit of 2147483647, and throws.
    if (__builtin_mul_overflow(amount, price, &total)) {
        throw std::overflow_error("The tutorial top-up of " + std::to_string(amount) + " × " + std::to_string(price) +
                                  " coins overflows.");
    }
    return total;
}

// Shared by CheckContent and the purchase refresh, so a bad catalog reads the same in both. A
// product that is listed but has CanBuy off gets this message too.
std::string ProductMissingMessage(const std::string& acceleratorId) {
    return "Merchant product for tutorial accelerator '" + acceleratorId + "' is missing or cannot be bought.";
}

} // namespace

// Runs the callable at once, on the caller's stack, and turns a std::exception into a log entry
// naming the game object and the task. Whatever the callable changed before it threw stays
// changed, so the order of steps inside a guarded block matters. An exception of any other type
// passes through.
template <class F>
void Day1TutorialQuestDirector::Guarded(const char* what, F&& refresh) {
    try {
        refresh();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, std::string("Day1TutorialQuestDirector '") + GetGameObject().Name() + "' " + what);
    }
}

void Day1TutorialQuestDirector::Construct(
    QuestController* questController, Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
    Interactable::Target::PlantPlace::IPlantPlacementPolicy* placementPolicy, Environment::GameCalendar* gameCalendar,
    UI::Guidance::ITutorialGuidanceService* guidance, Inventory::Inventory* playerInventory,
    Bioroot::BioRootsService* bioRootsService, Shop::WalletService* wallet, Shop::MerchantShopService* shop,
    Shop::IMerchantTradePolicy* tradePolicy, Shop::IMerchantDeliveryArrivalService* deliveryArrival,
    Enemy::Spawning::WaveDirector* waveDirector) {
    // The checks come before the first assignment, so a refused call leaves the fields as they
    // were. The quest controller, signal bus, placement policy, calendar, guidance and wave
    // director may be null: the methods that use them test for that.
    if (playerInventory == nullptr) throw Engine::ArgumentNullError("playerInventory");
    if (bioRootsService == nullptr) throw Engine::ArgumentNullError("bioRootsService");
    if (wallet == nullptr) throw Engine::ArgumentNullError("wallet");
    if (shop == nullptr) throw Engine::ArgumentNullError("shop");
    if (tradePolicy == nullptr) throw Engine::ArgumentNullError("tradePolicy");
    if (deliveryArrival == nullptr) throw Engine::ArgumentNullError("deliveryArrival");
    questController_ = questController;
    signalBus_ = signalBus;
    placementPolicy_ = placementPolicy;
    gameCalendar_ = gameCalendar;
    guidance_ = guidance;
    // The service arrives as an interface, which cannot tell whether an engine object behind it
    // has been destroyed. The cast gives a reference that can; for an implementation that is no
    // engine object it yields null.
    guidanceObject_ = dynamic_cast<Engine::Object*>(guidance);
    // Remembered separately, because an empty live reference has two meanings: with the flag set
    // the object is gone and guidance counts as missing, without it there never was an object and
    // the plain pointer is used.
    guidanceIsObject_ = static_cast<bool>(guidanceObject_);
    playerInventory_ = playerInventory;
    bioRootsService_ = bioRootsService;
    wallet_ = wallet;
    shop_ = shop;
    tradePolicy_ = tradePolicy;
    deliveryArrival_ = deliveryArrival;
    waveDirector_ = waveDirector;
    // OnEnable activates too. If it ran before the services arrived it found no controller or bus
    // to subscribe to, so the activation is repeated here.
    ActivateTutorial();
}

void Day1TutorialQuestDirector::OnValidate() {
    // At zero the first progress report of a matching wave would already meet the threshold, as 0
    // defeats >= 0.
    RequiredZombieDefeats = std::max(1, RequiredZombieDefeats);
    // WaveMatches takes a negative index as "whichever wave", so -1 is the one value kept for it:
    // -5 becomes -1, while 0 and above stay.
    RequiredWaveIndex = std::max(-1, RequiredWaveIndex);
    // AddProgress refuses amounts below one, so a zero here would switch the fallback off.
    PlantDefendersWaveFallbackProgress = std::max(1, PlantDefendersWaveFallbackProgress);
    for (auto& output : FeedBioRootBonusOutputs) output.Normalize();
}

// Collects every problem it finds instead of stopping at the first, and changes no state. An empty
// list means that neither check found anything; a check whose step or accelerator is not
// configured is left out.
std::vector<std::string> Day1TutorialQuestDirector::CheckContent(
    const Config::Shop::MerchantCatalogConfig* catalog, const std::vector<UI::Guidance::QuestGuidanceGroup*>& groups) const {
    std::vector<std::string> problems;
    const std::string name = "Day1TutorialQuestDirector '" + GetGameObject().Name() + "'";
    if (BuyProcessAcceleratorsStep && RequiredProcessAccelerator) {
        const std::string id = RequiredProcessAccelerator->RuntimeId();
        const Config::Shop::MerchantProductConfig* product =
            catalog ? catalog->Find(RequiredProcessAccelerator.get()) : nullptr;
        // Without a catalog the product is null as well, so that case is reported as a missing
        // product.
        if (product == nullptr || !product->CanBuy) {
            // Tests the full count, which is the shortfall before anything has been bought. With 3
            // required at a price of 40 the top-up is 120; later refreshes ask for less as
            // progress grows.
            problems.push_back(name + ": " + ProductMissingMessage(id));
        } else if (int total = 0; __builtin_mul_overflow(RequiredProcessAcceleratorCount, product->BuyPrice, &total)) {
            problems.push_back(name + ": the top-up for " + std::to_string(RequiredProcessAcceleratorCount) +
                               " of tutorial accelerator '" + id + "' at " + std::to_string(product->BuyPrice) +
                               " coins overflows.");
        }
    }
    if (PlantDefendersStep) {
        bool hasPlace = false;
        bool hasGroup = false;
        for (const UI::Guidance::QuestGuidanceGroup* group : groups) {
            if (group == nullptr || !group->Step) continue;
            // The same step is recognised by pointer or by runtime id, so a group that refers to
            // another config object with the same id still counts.
            if (group->Step.get() != PlantDefendersStep.get() && group->Step->RuntimeId() != PlantDefendersStep->RuntimeId())
                continue;
            hasGroup = true;
            // The |= keeps an earlier hit: one PlantPlace in one of the matching groups is enough.
            for (const GuidancePoint* point : group->Points()) hasPlace |= TryGetTargetComponent<PlantPlace>(point) != nullptr;
        }
        if (hasGroup && !hasPlace) {
            problems.push_back(name + ": the guidance of step '" + PlantDefendersStep->RuntimeId() +
                               "' marks no PlantPlace, so no place would accept a plant.");
        }
    }
    return problems;
}

// Looked up anew for each use, since the controller may be unset or gone. Test the result for null
// before using it, either directly or through a helper such as IsQuestRunning.
QuestController* Day1TutorialQuestDirector::Quests() const { return questController_.GetLive(); }

// --- identity and state -------------------------------------------------------------

bool Day1TutorialQuestDirector::QuestMatches(const QuestConfig& quest) const {
    return Infrastructure::Services::Quests::SameQuest(&quest, Quest.get());
}

bool Day1TutorialQuestDirector::StepMatches(const Step* step, const StepPtr& expected) {
    return Infrastructure::Services::Quests::SameStep(step, expected.get());
}

// Asks which step the controller is on, whereas IsActive and IsCompleted ask for the state of a
// given step. All three answer false when the controller, the quest or the step is missing, so
// optional steps can be passed without a check.
bool Day1TutorialQuestDirector::IsCurrent(const StepPtr& step) const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && step && quests->IsCurrentStep(Quest.get(), step.get());
}

bool Day1TutorialQuestDirector::IsActive(const StepPtr& step) const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && step && quests->GetState(Quest.get(), step.get()) == QuestStepState::Active;
}

// False covers "cannot tell" as well as "not completed". Code that acts on a false answer has to
// test the references first, as RefreshPrePlantingCalendarPause does.
bool Day1TutorialQuestDirector::IsCompleted(const StepPtr& step) const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && step && quests->GetState(Quest.get(), step.get()) == QuestStepState::Completed;
}

bool Day1TutorialQuestDirector::IsQuestRunning() const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && quests->IsQuestStarted(Quest.get()) && !quests->IsQuestCompleted(Quest.get());
}

// Both filters must pass, and an unset one lets everything through. With no RequiredWave and an
// index of 0, only index 0 matches; with an index of -1 each wave does.
bool Day1TutorialQuestDirector::WaveMatches(const Enemy::Spawning::EnemyWaveConfig* wave, int waveIndex) const {
    return (!RequiredWave || RequiredWave.get() == wave) && (RequiredWaveIndex < 0 || RequiredWaveIndex == waveIndex);
}

// With no material configured, any material counts.
bool Day1TutorialQuestDirector::MaterialMatches(const Config::Inventory::Item::BioRootMaterialItemConfig* material) const {
    return !RequiredBioRootMaterial || SameItem(material, RequiredBioRootMaterial.get());
}

// Returns false without calling the controller when a reference is missing or the amount is below
// one, and otherwise passes on the controller's answer. Several signal handlers call it without
// asking whether the step is running, and leave that decision to the controller.
bool Day1TutorialQuestDirector::AddProgress(const StepPtr& step, int amount) {
    QuestController* quests = Quests();
    if (quests == nullptr || !Quest || !step || amount <= 0) return false;
    return quests->AddStepProgress(Quest.get(), step.get(), amount);
}

// --- life cycle ---------------------------------------------------------------------

void Day1TutorialQuestDirector::OnEnable() { ActivateTutorial(); }
void Day1TutorialQuestDirector::OnDisable() { DeactivateTutorial(); }
// Runs the same release again when OnDisable has come first, so each part of DeactivateTutorial
// has to cope with having nothing left to release.
void Day1TutorialQuestDirector::OnDestroy() { DeactivateTutorial(); }
// The refreshes made on activation may have seen a scene that was not restored yet; the routine
// repeats them a little later.
void Day1TutorialQuestDirector::Start() { StartRoutine(StartUp()); }

// Subscribes before it refreshes, because a refresh can itself move the quest on:
// RefreshTakePlantsProgress may complete its step, and OnStepCompleted must already be listening
// to start the wave. May be called repeatedly, as the subscribing methods take care not to double
// their handlers.
void Day1TutorialQuestDirector::ActivateTutorial() {
    Guarded("subscribing to the quests", [&] {
        SubscribeQuestEvents();
        SubscribeWaveEvents();
    });
    // Under a guard of its own, so trouble with the quest or wave events does not cost the
    // tutorial its signals.
    Guarded("subscribing to the signals", [&] { SubscribeSignals(); });
    Guarded("starting the wave", [&] { TryStartWaveFromQuestState(); });
    RefreshPlantingRestriction();
    RefreshPrePlantingCalendarPause();
    RefreshCurrentGuidance();
    RefreshTakePlantsProgress();
    RefreshAcceleratorPurchase();
    RefreshAcceleratorProcessPause();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
    RepairLegacyCollectOutputState();
}

Engine::Routine Day1TutorialQuestDirector::StartUp() {
    // One frame after the save coordinator's restore, against the restored scene. A routine
    // started in Start first resumes after this very frame's updates: count frames instead.
    const std::int64_t startFrame = Engine::Time::FrameCount();
    // Counting from frame 100, a resume still within frame 100 or in 101 goes round again, and the
    // work below starts at frame 102.
    do {
        co_await Engine::NextFrame();
    } while (Engine::Time::FrameCount() < startFrame + 2);
    RefreshAcceleratorPurchase();
    RefreshAcceleratorProcessPause();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
    // Goes before the wave request. If the restored inventory completes the step here, the
    // completion handler asks for the wave, and waveStartRequested_ makes the request below do
    // nothing.
    RefreshTakePlantsProgress();
    // A game loaded after the plants were taken asks for its wave once the scene runs.
    Guarded("starting the wave", [&] { TryStartWaveFromQuestState(); });
    // Makes up for defeats that happened before the wave subscription existed.
    RefreshTutorialWaveState();
    RepairLegacyCollectOutputState();
}

// Only holds and subscriptions are undone. The flags for the note, the feeding and the wave
// request stay set, so enabling the director again does not ask for the same wave twice.
void Day1TutorialQuestDirector::DeactivateTutorial() {
    // Each holder under its own guard: one that fails to let go keeps no other held.
    Guarded("clearing the planting restriction", [&] { ClearPlantingRestriction(); });
    Guarded("releasing the pre-planting pause", [&] { prePlantingCalendarPause_.Clear(); });
    Guarded("releasing the purchase restriction", [&] { ReleaseAcceleratorTradeRestrictions(); });
    Guarded("releasing the accelerator pause", [&] { acceleratorProcessCalendarPause_.Clear(); });
    Guarded("releasing the delivery expectation", [&] { immediateDeliveryExpectation_.Clear(); });
    Guarded("unsubscribing from the waves", [&] { UnsubscribeWaveEvents(); });
    Guarded("unsubscribing from the quests", [&] {
        stepStarted_.Reset();
        stepCompleted_.Reset();
        questCompleted_.Reset();
    });
    // Emptying the collection also brings its count back to zero, which is what lets the next
    // activation subscribe again.
    Guarded("unsubscribing from the signals", [&] { subscriptions_.Clear(); });
}

void Day1TutorialQuestDirector::SubscribeQuestEvents() {
    QuestController* quests = Quests();
    if (quests == nullptr) return;
    // Assigning drops the old handler first, so activating again subscribes once.
    stepStarted_ = quests->StepStarted.Add(
        [this](const QuestConfig& quest, const QuestStepConfig& step, int) { OnStepStarted(quest, step); });
    stepCompleted_ = quests->StepCompleted.Add(
        [this](const QuestConfig& quest, const QuestStepConfig& step, int) { OnStepCompleted(quest, step); });
    questCompleted_ = quests->QuestCompleted.Add([this](const QuestConfig& quest) { OnQuestCompleted(quest); });
}

void Day1TutorialQuestDirector::SubscribeSignals() {
    // The subscriptions are collected and not replaced one by one, so a collection with entries
    // means an earlier activation has done this. Running on would make each signal count twice.
    if (signalBus_ == nullptr || subscriptions_.Count() > 0) return;
    auto& bus = *signalBus_;
    subscriptions_.Add(bus.Subscribe<Signals::ReadableNoteClosedSignal>([this](const Signals::ReadableNoteClosedSignal&) {
        if (readNoteCompleted_) return;
        // The flag is set only once the progress was accepted, so a note closed too early does not
        // use up the step and closing it again can still count.
        if (AddProgress(ReadNoteStep, 1)) readNoteCompleted_ = true;
    }));
    subscriptions_.Add(bus.Subscribe<Signals::InventoryItemAddedSignal>([this](const Signals::InventoryItemAddedSignal& s) {
        // Counts only what goes into the player's own inventory. The null test is needed because
        // the player's reference can be null too, and two nulls would compare equal.
        if (s.Amount < 1 || s.Inventory == nullptr || s.Inventory != playerInventory_.Get()) return;
        if (SameItem(s.Item, RequiredPlantItem.get())) {
            AddProgress(TakePlantsStep, s.Amount);
            // The amount may just have completed the step. If OnStepCompleted has already asked
            // for the wave, this second request stops at waveStartRequested_.
            TryStartWaveFromQuestState();
        }
        if (SameItem(s.Item, RequiredBodyItem.get())) AddProgress(CollectBodiesStep, s.Amount);
    }));
    subscriptions_.Add(bus.Subscribe<Signals::PlantPlacedSignal>([this](const Signals::PlantPlacedSignal& s) {
        // With no plant configured, any placed plant counts towards the step.
        if (RequiredPlantItem && !SameItem(s.PlantItem, RequiredPlantItem.get())) return;
        AddProgress(PlantDefendersStep, 1);
        // The new plant takes up a place, and the visibility rule of this step hides occupied
        // places.
        RefreshGuidance(PlantDefendersStep.get());
    }));
    subscriptions_.Add(bus.Subscribe<Signals::WaveCompletedSignal>([this](const Signals::WaveCompletedSignal& s) {
        if (!WaveMatches(s.Wave, s.WaveIndex)) return;
        // Surviving the wave also pays into the planting step, so a player who placed too few
        // plants can still move on. It goes first so that, where the survive step follows the
        // planting step, it can already be running when its own point arrives.
        AddProgress(PlantDefendersStep, PlantDefendersWaveFallbackProgress);
        AddProgress(SurviveWaveStep, 1);
    }));
    subscriptions_.Add(
        bus.Subscribe<Signals::BioRootProcessingStartedSignal>([this](const Signals::BioRootProcessingStartedSignal& s) {
            if (feedBioRootCompleted_ || !MaterialMatches(s.Material)) return;
            // Set only on accepted progress, as with the note: feeding a machine ahead of the step
            // leaves the flag open.
            if (AddProgress(FeedBioRootStep, 1)) feedBioRootCompleted_ = true;
        }));
    subscriptions_.Add(bus.Subscribe<Signals::BioRootProcessedSignal>([this](const Signals::BioRootProcessedSignal& s) {
        if (s.Processor == nullptr || !MaterialMatches(s.Material)) return;
        // One job can reach this call more than once, as the acceleration handler and the repair
        // make it too. It therefore has to remain an "ensure" and must not turn into a plain add.
        if (IsCurrent(AccelerateBioRootStep) || IsCurrent(CollectBioRootOutputStep))
            s.Processor->EnsureBonusOutputs(&FeedBioRootBonusOutputs);
    }));
    // The rule for this step depends on whether a storage holds items, so the step is configured
    // again whenever contents change.
    subscriptions_.Add(bus.Subscribe<Signals::BioRootContentsChangedSignal>(
        [this](const Signals::BioRootContentsChangedSignal&) { RefreshGuidance(CollectBioRootOutputStep.get()); }));
    subscriptions_.Add(
        bus.Subscribe<Signals::BioRootOutputCollectedSignal>([this](const Signals::BioRootOutputCollectedSignal& s) {
            // Each collection is worth one point, whatever was taken.
            if (s.Storage != nullptr) AddProgress(CollectBioRootOutputStep, 1);
        }));
    // A harvested pot is no longer ready, so its marker has to be judged again.
    subscriptions_.Add(bus.Subscribe<Signals::PlantPotHarvestedSignal>(
        [this](const Signals::PlantPotHarvestedSignal&) { RefreshGuidance(TakePlantsStep.get()); }));
    subscriptions_.Add(bus.Subscribe<Signals::PlantPotSeedPlantedSignal>([this](const Signals::PlantPotSeedPlantedSignal& s) {
        if (s.Pot == nullptr) return;
        AddProgress(StartGrowingPlantStep, 1);
        RefreshGuidance(StartGrowingPlantStep.get());
    }));
    subscriptions_.Add(bus.Subscribe<Signals::ProcessAcceleratedSignal>([this](const Signals::ProcessAcceleratedSignal& s) {
        if (s.Target == nullptr || !SameItem(s.Accelerator, RequiredProcessAccelerator.get())) return;
        // The kind of target decides which step is served, and only while that step is current. A
        // machine accelerated during the plant step, or a pot during the machine step, adds
        // nothing.
        if (auto* machine = dynamic_cast<Bioroot::BioRootProcessor*>(s.Target); machine && IsCurrent(AccelerateBioRootStep)) {
            // Before the progress, because that may complete the step and start the collect step
            // at once, whose start handler already inspects the machines' jobs.
            machine->EnsureBonusOutputs(&FeedBioRootBonusOutputs);
            AddProgress(AccelerateBioRootStep, 1);
        } else if (dynamic_cast<Plants::Growing::PlantPot*>(s.Target) != nullptr && IsCurrent(AcceleratePlantGrowthStep)) {
            AddProgress(AcceleratePlantGrowthStep, 1);
        }
    }));
    subscriptions_.Add(bus.Subscribe<Signals::MerchantItemBoughtSignal>([this](const Signals::MerchantItemBoughtSignal& s) {
        if (s.Amount <= 0 || !SameItem(s.Item, RequiredProcessAccelerator.get())) return;
        AddProgress(BuyProcessAcceleratorsStep, s.Amount);
        // Both refreshes follow the progress, since they read the step state that this purchase
        // may just have changed.
        RefreshImmediateDeliveryExpectation();
        RefreshAcceleratorProcessPause();
    }));
    subscriptions_.Add(bus.Subscribe<Signals::MerchantItemSoldSignal>(
        [this](const Signals::MerchantItemSoldSignal& s) { OnTutorialItemSold(s); }));
    subscriptions_.Add(bus.Subscribe<Signals::MerchantDeliveryItemCollectedSignal>(
        [this](const Signals::MerchantDeliveryItemCollectedSignal& s) {
            // The collect step is optional; without it the purchase itself is what the quest
            // counts.
            if (s.Amount <= 0 || !CollectProcessAcceleratorsStep || !SameItem(s.Item, RequiredProcessAccelerator.get()))
                return;
            AddProgress(CollectProcessAcceleratorsStep, s.Amount);
        }));
    // The greenhouse rule holds a copy of the door's state from the moment it was configured, so
    // each door signal has to configure it anew.
    subscriptions_.Add(bus.Subscribe<Signals::SimpleDoorOpenStateChangedSignal>(
        [this](const Signals::SimpleDoorOpenStateChangedSignal&) { RefreshGuidance(GoToGreenhouseStep.get()); }));
}

// --- waves --------------------------------------------------------------------------

void Day1TutorialQuestDirector::SubscribeWaveEvents() {
    Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive();
    Enemy::Spawning::EnemySpawner* spawner = waves ? waves->Spawner : nullptr;
    // Nothing to do while the handler is live on the same spawner. This early exit is what allows
    // RefreshTutorialWaveState to call the method every time.
    if (spawner != nullptr && spawner == subscribedEnemySpawner_.Get() && waveProgress_.IsActive()) return;
    // Drops the handler on a former spawner before the new one is noted. With no spawner the
    // director stays unsubscribed, and a later call tries again.
    waveProgress_.Reset();
    subscribedEnemySpawner_ = spawner;
    if (spawner == nullptr) return;
    waveProgress_ = spawner->WaveProgressChanged.Add(
        [this](const Enemy::Spawning::EnemyWaveConfig* wave, int waveIndex, int defeated, int) {
            OnWaveProgressChanged(wave, waveIndex, defeated);
        });
}

void Day1TutorialQuestDirector::UnsubscribeWaveEvents() {
    waveProgress_.Reset();
    subscribedEnemySpawner_.Reset();
}

void Day1TutorialQuestDirector::OnWaveProgressChanged(const Enemy::Spawning::EnemyWaveConfig* wave, int waveIndex,
                                                      int defeated) {
    // Defeats are not added up in the step: reaching the threshold is worth one point. With
    // RequiredZombieDefeats at 5, a report of 4 adds nothing and a report of 5 adds 1.
    if (WaveMatches(wave, waveIndex) && defeated >= RequiredZombieDefeats) AddProgress(SurviveWaveStep, 1);
}

void Day1TutorialQuestDirector::RefreshTutorialWaveState() {
    Guarded("RefreshTutorialWaveState", [&] {
        // Subscribes first and reads the counter afterwards, so a defeat is either in the counter
        // or reported by the event.
        SubscribeWaveEvents();
        Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive();
        Enemy::Spawning::EnemySpawner* spawner = subscribedEnemySpawner_.GetLive();
        if (waves == nullptr || spawner == nullptr || waves->CurrentWaveIndex() != RequiredWaveIndex) return;
        if (spawner->CurrentWaveDefeated() >= RequiredZombieDefeats) AddProgress(SurviveWaveStep, 1);
    });
}

void Day1TutorialQuestDirector::TryStartWave() {
    Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive();
    // A scene still waking cannot run the wave's routines yet; the start-up asks again.
    if (waveStartRequested_ || waves == nullptr || !waves->IsActiveAndEnabled()) return;
    // Set before the request, so an event raised by it that leads back here does not ask again.
    // The early return above leaves it unset, which keeps later attempts possible.
    waveStartRequested_ = true;
    waves->RequestStartCurrentWave();
    SubscribeWaveEvents();
    RefreshTutorialWaveState();
}

void Day1TutorialQuestDirector::TryStartWaveFromQuestState() {
    if (Quests() == nullptr || !Quest || !TakePlantsStep) return;
    // Works from the step's state and not from its completion event, which a loaded game does not
    // raise again for a step finished earlier.
    if (IsCompleted(TakePlantsStep)) TryStartWave();
}

void Day1TutorialQuestDirector::StartNextWaveAfterTutorial() {
    Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive();
    // Asks only when the wave director stands exactly one wave past the tutorial's. With
    // RequiredWaveIndex 0 that is index 1; at 0 the tutorial wave is still current, and at 2 the
    // game has moved on, so both are left alone.
    if (waves != nullptr && waves->CurrentWaveIndex() == RequiredWaveIndex + 1) waves->RequestStartCurrentWave();
}

// --- quest events -------------------------------------------------------------------

void Day1TutorialQuestDirector::OnStepStarted(const QuestConfig& quest, const Step& step) {
    // The controller reports steps of other quests through the same event.
    if (!QuestMatches(quest)) return;
    RefreshGuidance(&step);
    RefreshPlantingRestriction();
    RefreshPrePlantingCalendarPause();
    RefreshTutorialWaveState();
    // This can complete the step, in which case the events of the following step may run nested
    // inside this call. The refreshes below therefore read the controller's state and not the step
    // passed in, which may be out of date by then.
    RefreshTakePlantsProgress();
    RefreshAcceleratorPurchase();
    RefreshAcceleratorProcessPause();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
    if (StepMatches(&step, CollectBioRootOutputStep)) RepairLegacyCollectOutputState();
}

void Day1TutorialQuestDirector::OnStepCompleted(const QuestConfig& quest, const Step& step) {
    if (!QuestMatches(quest)) return;
    // The event itself proves the completion, so the wave is requested without asking for the
    // step's state.
    if (StepMatches(&step, TakePlantsStep)) Guarded("starting the wave", [&] { TryStartWave(); });
    if (StepMatches(&step, PlantDefendersStep)) Guarded("clearing the planting restriction", [&] { ClearPlantingRestriction(); });
    RefreshPrePlantingCalendarPause();
    RefreshAcceleratorProcessPause();
    RefreshTutorialWaveState();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
}

void Day1TutorialQuestDirector::OnQuestCompleted(const QuestConfig& quest) {
    if (!QuestMatches(quest)) return;
    // The holds below are cleared outright and not refreshed, so their release does not depend on
    // what the controller reports while it is still raising this event. Each has its own guard, as
    // in DeactivateTutorial.
    Guarded("starting the next wave", [&] { StartNextWaveAfterTutorial(); });
    Guarded("clearing the planting restriction", [&] { ClearPlantingRestriction(); });
    Guarded("releasing the pre-planting pause", [&] { prePlantingCalendarPause_.Clear(); });
    Guarded("releasing the purchase restriction", [&] { ReleaseAcceleratorTradeRestrictions(); });
    Guarded("releasing the accelerator pause", [&] { acceleratorProcessCalendarPause_.Clear(); });
    Guarded("releasing the delivery expectation", [&] { immediateDeliveryExpectation_.Clear(); });
}

// --- leases -------------------------------------------------------------------------

void Day1TutorialQuestDirector::RefreshPlantingRestriction() {
    Guarded("RefreshPlantingRestriction", [&] {
        if (placementPolicy_ == nullptr) return;
        // The restriction lasts only while the planting step is active; in any other state it is
        // lifted.
        if (Quests() == nullptr || !Quest || !PlantDefendersStep || !IsActive(PlantDefendersStep)) {
            ClearPlantingRestriction();
            return;
        }
        tutorialPlantPlaces_.clear();
        // Throws when guidance is missing or its object is gone. That happens ahead of RestrictTo,
        // so the guard logs it and no restriction is set from an empty list of points.
        UI::Guidance::ITutorialGuidanceService& guidance =
            Engine::RequireNotNull(guidanceIsObject_ && !guidanceObject_.GetLive() ? nullptr : guidance_, "guidance");
        // guidancePoints_ is a buffer shared with RefreshGuidanceUnguarded. Its contents hold only
        // until the next GetPoints, so read them before calling anything that refreshes guidance.
        guidance.GetPoints(PlantDefendersStep.get(), guidancePoints_);
        for (const GuidancePoint* point : guidancePoints_) {
            PlantPlace* place = TryGetTargetComponent<PlantPlace>(point);
            // Two markers may point at the same place; it is listed once.
            if (place != nullptr && std::find(tutorialPlantPlaces_.begin(), tutorialPlantPlaces_.end(), place) ==
                                        tutorialPlantPlaces_.end()) {
                tutorialPlantPlaces_.push_back(place);
            }
        }
        if (tutorialPlantPlaces_.empty()) {
            Engine::Log::Error("Tutorial planting restriction for '" + Quest->RuntimeId() + "/" +
                               PlantDefendersStep->RuntimeId() + "' has no PlantPlace guidance targets.");
        }
        // The director passes itself as the owner, and ClearPlantingRestriction must name the same
        // owner to lift it.
        placementPolicy_->RestrictTo(this, tutorialPlantPlaces_);
    });
}

void Day1TutorialQuestDirector::ClearPlantingRestriction() {
    if (placementPolicy_ != nullptr) placementPolicy_->ClearRestriction(this);
    tutorialPlantPlaces_.clear();
}

void Day1TutorialQuestDirector::RefreshPrePlantingCalendarPause() {
    Guarded("RefreshPrePlantingCalendarPause", [&] {
        QuestController* quests = Quests();
        Environment::GameCalendar* calendar = gameCalendar_.GetLive();
        // The pause covers everything up to the end of the planting step, the time before that
        // step starts included, so the test is for completion and not for activity.
        if (quests == nullptr || calendar == nullptr || !Quest || !PlantDefendersStep || IsCompleted(PlantDefendersStep) ||
            quests->IsQuestCompleted(Quest.get())) {
            prePlantingCalendarPause_.Clear();
            return;
        }
        // Takes a function and not a finished pause, so Ensure can leave the calendar alone when
        // one is already held. This refresh runs on each step change.
        prePlantingCalendarPause_.Ensure([&] { return Disposable(calendar->AcquirePause(this)); });
    });
}

void Day1TutorialQuestDirector::RefreshAcceleratorPurchase() {
    Guarded("RefreshAcceleratorPurchase", [&] { RefreshAcceleratorPurchaseUnguarded(); });
}

// Makes sure the required purchase is possible, then limits the player to it. It can throw, so
// call it through RefreshAcceleratorPurchase.
void Day1TutorialQuestDirector::RefreshAcceleratorPurchaseUnguarded() {
    QuestController* quests = Quests();
    if (quests == nullptr || !Quest || !BuyProcessAcceleratorsStep || !RequiredProcessAccelerator || shop_ == nullptr ||
        wallet_ == nullptr || tradePolicy_ == nullptr) {
        return;
    }
    if (!IsActive(BuyProcessAcceleratorsStep)) {
        acceleratorPurchaseRestriction_.Clear();
        return;
    }
    const Config::Shop::MerchantProductConfig* product =
        shop_->Catalog() ? shop_->Catalog()->Find(RequiredProcessAccelerator.get()) : nullptr;
    // Throws before a restriction is requested, so the player is not newly tied to a product that
    // cannot be bought.
    if (product == nullptr || !product->CanBuy) {
        throw Engine::InvalidOperationError(ProductMissingMessage(RequiredProcessAccelerator->RuntimeId()));
    }
    // With 3 required and 1 bought, 2 are missing; at a price of 40 the shop must hold at least 2
    // and the wallet at least 80. Once the count is reached, nothing is topped up.
    const int missing =
        RequiredProcessAcceleratorCount - quests->GetStepProgress(Quest.get(), BuyProcessAcceleratorsStep.get());
    if (missing >= 1) {
        // Worked out before stock and wallet are touched, so an overflow leaves both unchanged.
        const int price = CheckedPrice(missing, product->BuyPrice);
        shop_->EnsureStockAtLeast(RequiredProcessAccelerator.get(), missing);
        wallet_->EnsureBalanceAtLeast(price);
    }
    // Comes last, when stock and coins for the one permitted purchase are in place.
    acceleratorPurchaseRestriction_.Ensure(
        [&] { return Disposable(tradePolicy_->RestrictPurchasesTo(this, RequiredProcessAccelerator.get())); });
}

void Day1TutorialQuestDirector::OnTutorialItemSold(const GameSignals::MerchantItemSoldSignal& signal) {
    // Selling the accelerator in the middle of the tutorial could leave the player unable to go
    // on, so stock and balance are raised far enough to buy back what was sold.
    Guarded("OnTutorialItemSold", [&] {
        QuestController* quests = Quests();
        if (!SameItem(signal.Item, RequiredProcessAccelerator.get()) || !IsQuestRunning() || shop_ == nullptr ||
            wallet_ == nullptr) {
            return;
        }
        // The controller is not null here: IsQuestRunning above has already ruled that out.
        const QuestStepConfig* current = quests->CurrentStep();
        // Only the steps from buying to the last use of the accelerator need it; a sale during
        // another step is left as it is.
        if (!StepMatches(current, BuyProcessAcceleratorsStep) && !StepMatches(current, CollectProcessAcceleratorsStep) &&
            !StepMatches(current, AccelerateBioRootStep) && !StepMatches(current, AcceleratePlantGrowthStep)) {
            return;
        }
        const Config::Shop::MerchantProductConfig* product =
            shop_->Catalog() ? shop_->Catalog()->Find(RequiredProcessAccelerator.get()) : nullptr;
        if (product == nullptr) return;
        // Reckoned at the buying price, as that is what replacing the items costs, whatever the
        // sale brought in. Selling 2 at a buying price of 40 asks for a balance of at least 80.
        const int price = CheckedPrice(signal.Amount, product->BuyPrice);
        shop_->EnsureStockAtLeast(RequiredProcessAccelerator.get(), signal.Amount);
        wallet_->EnsureBalanceAtLeast(price);
    });
}

void Day1TutorialQuestDirector::RefreshAcceleratorProcessPause() {
    Guarded("RefreshAcceleratorProcessPause", [&] {
        Environment::GameCalendar* calendar = gameCalendar_.GetLive();
        // The collect step is missing from this test on purpose, as it may be left unconfigured:
        // IsCurrent then answers false for it and the other two steps carry the pause.
        if (Quests() == nullptr || calendar == nullptr || !Quest || !BuyProcessAcceleratorsStep || !AccelerateBioRootStep ||
            !IsQuestRunning()) {
            acceleratorProcessCalendarPause_.Clear();
            return;
        }
        // Held from buying to accelerating, with or without a collect step: at our day
        // length the corpse's job would end while the player shops, leaving nothing to
        // accelerate. The truck runs on frame time, so the pause does not hold it up.
        if (IsCurrent(BuyProcessAcceleratorsStep) || IsCurrent(CollectProcessAcceleratorsStep) ||
            IsCurrent(AccelerateBioRootStep)) {
            acceleratorProcessCalendarPause_.Ensure([&] { return Disposable(calendar->AcquirePause(this)); });
        } else {
            acceleratorProcessCalendarPause_.Clear();
        }
    });
}

void Day1TutorialQuestDirector::RefreshImmediateDeliveryExpectation() {
    Guarded("RefreshImmediateDeliveryExpectation", [&] {
        // An expectation is held only if there is a collect step to use the delivery, unlike the
        // accelerator pause.
        if (shop_ == nullptr || Quests() == nullptr || !Quest || !BuyProcessAcceleratorsStep ||
            !CollectProcessAcceleratorsStep || !IsQuestRunning()) {
            immediateDeliveryExpectation_.Clear();
            return;
        }
        // Spans both steps, so that it is in force when the order is placed and lasts until the
        // goods are collected.
        if (IsActive(BuyProcessAcceleratorsStep) || IsActive(CollectProcessAcceleratorsStep)) {
            immediateDeliveryExpectation_.Ensure([&] { return Disposable(shop_->ExpectImmediateDelivery(this)); });
        } else {
            immediateDeliveryExpectation_.Clear();
        }
    });
}

void Day1TutorialQuestDirector::RefreshTutorialDelivery() {
    Guarded("RefreshTutorialDelivery", [&] {
        QuestController* quests = Quests();
        Inventory::Inventory* inventory = playerInventory_.GetLive();
        // The quest is not tested by name, but IsCurrent is false without one, so the calls below
        // have a quest to pass.
        if (quests == nullptr || !CollectProcessAcceleratorsStep || !RequiredProcessAccelerator || inventory == nullptr ||
            shop_ == nullptr || deliveryArrival_ == nullptr || !IsCurrent(CollectProcessAcceleratorsStep)) {
            return;
        }
        // Credits accelerators the player already carries, up to the required count. With 3
        // required, 5 carried and progress at 1, the step is set to 3; with 2 carried and progress
        // at 2 it is left alone. Progress is only ever raised here.
        const int target = std::min(RequiredProcessAcceleratorCount, inventory->CountItem(RequiredProcessAccelerator.get()));
        if (quests->GetStepProgress(Quest.get(), CollectProcessAcceleratorsStep.get()) < target)
            quests->SetStep(Quest.get(), CollectProcessAcceleratorsStep.get(), target);
        // Asked a second time because SetStep may just have completed the step, and then no
        // delivery needs hurrying.
        if (IsCurrent(CollectProcessAcceleratorsStep) && shop_->HasPendingDelivery()) deliveryArrival_->RequestImmediateArrival();
    });
}

void Day1TutorialQuestDirector::RefreshTakePlantsProgress() {
    Guarded("RefreshTakePlantsProgress", [&] {
        QuestController* quests = Quests();
        Inventory::Inventory* inventory = playerInventory_.GetLive();
        if (quests == nullptr || !Quest || !TakePlantsStep || !RequiredPlantItem || inventory == nullptr ||
            !IsCurrent(TakePlantsStep)) {
            return;
        }
        // Counts plants that reached the inventory before the step began or before the handlers
        // were listening. With 4 required, 2 carried and progress at 1, the step is set to 2.
        // Plants that have since left the inventory do not lower it.
        const int target = std::min(TakePlantsStep->RequiredProgress, inventory->CountItem(RequiredPlantItem.get()));
        if (quests->GetStepProgress(Quest.get(), TakePlantsStep.get()) < target)
            quests->SetStep(Quest.get(), TakePlantsStep.get(), target);
    });
}

// Keeps the collect step from waiting for output that is not there: if no machine has a ready job,
// the first one still processing is finished on the spot.
void Day1TutorialQuestDirector::RepairLegacyCollectOutputState() {
    Guarded("RepairLegacyCollectOutputState", [&] {
        if (Quests() == nullptr || bioRootsService_ == nullptr || !IsCurrent(CollectBioRootOutputStep)) return;
        // A copy of the list, so completing a job below cannot disturb the loops.
        const std::vector<Bioroot::BioRootProcessor*> machines = bioRootsService_->BioRoots();
        // A full pass of its own, before anything is changed. If the first machine is processing
        // and the second has a ready job, there is already something to collect and the first must
        // run on.
        for (const Bioroot::BioRootProcessor* machine : machines) {
            if (machine != nullptr && machine->HasReadyJob()) return;
        }
        for (Bioroot::BioRootProcessor* machine : machines) {
            if (machine == nullptr || !machine->IsProcessing()) continue;
            machine->TryCompleteProcess();
            machine->EnsureBonusOutputs(&FeedBioRootBonusOutputs);
            // One finished job is enough for the step, so the other machines keep their time.
            return;
        }
    });
}

// --- guidance -----------------------------------------------------------------------

void Day1TutorialQuestDirector::RefreshCurrentGuidance() {
    QuestController* quests = Quests();
    if (quests == nullptr) return;
    const QuestStepConfig* current = nullptr;
    // If the lookup throws, the pointer stays null, and RefreshGuidance does nothing for a null
    // step.
    Guarded("RefreshGuidance", [&] { current = quests->CurrentStep(); });
    RefreshGuidance(current);
}

void Day1TutorialQuestDirector::RefreshGuidance(const Step* step) {
    Guarded("RefreshGuidance", [&] { RefreshGuidanceUnguarded(step); });
}

void Day1TutorialQuestDirector::RefreshGuidanceUnguarded(const Step* step) {
    UI::Guidance::ITutorialGuidanceService* guidance =
        guidanceIsObject_ && !guidanceObject_.GetLive() ? nullptr : guidance_;
    // A null step is normal here: signal handlers pass configured steps straight on, and an
    // optional one may be unset.
    if (guidance == nullptr || step == nullptr) return;
    using Rule = UI::Guidance::ITutorialGuidanceService::VisibilityRule;
    // These rules capture nothing and ask the target each time they are called, so one shared
    // instance serves every refresh. A point whose target is not of the tested kind stays visible.
    static const Rule readyPots = [](const GuidancePoint& point) {
        const auto* pot = TryGetTargetComponent<Plants::Growing::PlantPot>(&point);
        return pot == nullptr || pot->IsReadyToHarvest();
    };
    // Tests only for "not ready to harvest", so it does not look at whether something has already
    // been planted in the pot.
    static const Rule emptyPots = [](const GuidancePoint& point) {
        const auto* pot = TryGetTargetComponent<Plants::Growing::PlantPot>(&point);
        return pot == nullptr || !pot->IsReadyToHarvest();
    };
    static const Rule freePlaces = [](const GuidancePoint& point) {
        const auto* place = TryGetTargetComponent<PlantPlace>(&point);
        return place == nullptr || !place->IsOccupied();
    };
    static const Rule filledStorage = [](const GuidancePoint& point) {
        const auto* storage = TryGetTargetComponent<Bioroot::BioRootOutputStorage>(&point);
        return storage == nullptr || storage->HasAnyItems();
    };
    // A default-constructed rule without a test of its own, for steps whose points need no
    // filtering.
    static const Rule always;
    if (StepMatches(step, GoToGreenhouseStep)) {
        guidance->GetPoints(step, guidancePoints_);
        // Stays true when no point marks a door, so the pots are not hidden behind a door that
        // does not exist. With several doors, the first one found decides.
        bool doorOpen = true;
        for (const GuidancePoint* point : guidancePoints_) {
            if (const auto* door = TryGetTargetComponent<Doors::SimpleDoor>(point)) {
                doorOpen = door->IsOpen();
                break;
            }
        }
        // Leads the player in two stages: while the door is closed it is marked and the pots are
        // hidden, and once it is open the door's marker goes and the pots ready for harvest
        // appear. The state is captured by value because the rule may outlive this call.
        guidance->ConfigureStep(step, [doorOpen](const GuidancePoint& point) {
            if (TryGetTargetComponent<Doors::SimpleDoor>(&point) != nullptr) return !doorOpen;
            if (const auto* pot = TryGetTargetComponent<Plants::Growing::PlantPot>(&point))
                return doorOpen && pot->IsReadyToHarvest();
            return true;
        });
    } else if (StepMatches(step, TakePlantsStep)) {
        guidance->ConfigureStep(step, readyPots);
    } else if (StepMatches(step, StartGrowingPlantStep)) {
        guidance->ConfigureStep(step, emptyPots);
    } else if (StepMatches(step, PlantDefendersStep)) {
        guidance->ConfigureStep(step, freePlaces);
    } else if (StepMatches(step, CollectBioRootOutputStep)) {
        guidance->ConfigureStep(step, filledStorage);
    } else {
        guidance->ConfigureStep(step, always);
    }
}

} // namespace Runtime::Tutorial
