/*
 * Runs the quest that sends the player to buy two breeding materials, collect them and start a
 * breeding, once the prerequisite quest is done. Activation subscribes to quest, wave, shop,
 * breeding and inventory events, tries to start the quest, then brings progress, leases and
 * top-ups in line with it. Later events run a start attempt or part of that same set, each
 * operation reading the quest's state afresh instead of relying on which event came before. Four
 * leases (calendar pause, wave block, purchase restriction, delivery expectation) are dropped when
 * the quest completes or the director is disabled. Breeding access is a plain setting on its
 * policy, not a lease.
 */
#include "Runtime/Tutorial/Day2ShopTutorialQuestDirector.h"

#include <exception>
#include <span>
#include <stdexcept>

#include "Config/Inventory/Item/InventoryItemConfig.h"
#include "Config/SeedBreeding/SeedCrossRecipeConfig.h"
#include "Config/Shop/MerchantCatalogConfig.h"
#include "Config/Shop/MerchantProductConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/Scene/GameObject.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Infrastructure/Services/Quests/QuestStepConfig.h"
#include "Runtime/Enemy/Spawning/IWaveAvailabilityGate.h"
#include "Runtime/Enemy/Spawning/WaveDirector.h"
#include "Runtime/Enemy/Spawning/WaveLoopPhase.h"
#include "Runtime/Environment/GameCalendar.h"
#include "Runtime/GameSignals/MerchantItemBoughtSignal.h"
#include "Runtime/GameSignals/MerchantItemSoldSignal.h"
#include "Runtime/GameSignals/MerchantShopAvailableSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"
#include "Runtime/Shop/IMerchantDeliveryArrivalService.h"
#include "Runtime/Shop/IMerchantTradePolicy.h"
#include "Runtime/Shop/MerchantShopService.h"
#include "Runtime/Shop/WalletService.h"

namespace Runtime::Tutorial {

namespace {

using Infrastructure::Services::Quests::QuestConfig;
using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepConfig;
using Infrastructure::Services::Quests::QuestStepState;
using Infrastructure::Services::Quests::SameQuest;
using Config::Inventory::Item::SameItem;
namespace Signals = Runtime::GameSignals;

// Shared by CheckContent and EnsurePurchases, so a content problem reads the same whether the
// check lists it or a top-up throws it during play.
std::string ProductMissingMessage(const std::string& itemId) {
    return "Tutorial merchant product for '" + itemId + "' is missing.";
}

} // namespace

// Keeps a failing operation from stopping the ones its caller runs next. What the operation did
// before throwing stays done, and only types derived from std::exception are caught.
template <class F>
void Day2ShopTutorialQuestDirector::Guarded(const char* what, F&& operation) {
    try {
        operation();
    } catch (const std::exception& error) {
        Engine::Log::Exception(error, std::string("Day2ShopTutorialQuestDirector '") + GetGameObject().Name() + "' " + what);
    }
}

void Day2ShopTutorialQuestDirector::Construct(
    QuestController* quests, Infrastructure::Services::GameSignals::IGameSignalBus* signals,
    Environment::GameCalendar* calendar, Enemy::Spawning::IWaveAvailabilityGate* waveGate,
    Enemy::Spawning::WaveDirector* waveDirector, Shop::WalletService* wallet, Shop::MerchantShopService* shop,
    Shop::IMerchantDeliveryArrivalService* deliveryArrival, Inventory::Inventory* playerInventory,
    Shop::IMerchantTradePolicy* tradePolicy, SeedBreeding::ISeedBreedingAccessPolicy* breedingAccess) {
    quests_ = quests;
    signals_ = signals;
    calendar_ = calendar;
    waveGate_ = waveGate;
    waveDirector_ = waveDirector;
    wallet_ = wallet;
    shop_ = shop;
    deliveryArrival_ = deliveryArrival;
    playerInventory_ = playerInventory;
    tradePolicy_ = tradePolicy;
    breedingAccess_ = breedingAccess;
    // Has to come last, because activation subscribes through the members set above. OnEnable runs
    // the same activation, so it may happen twice in a row.
    ActivateTutorial();
}

// Gathers every problem instead of stopping at the first; an empty result means none was found.
// With a null catalog each material that is set is reported as having no product.
std::vector<std::string> Day2ShopTutorialQuestDirector::CheckContent(const Config::Shop::MerchantCatalogConfig* catalog) const {
    std::vector<std::string> problems;
    const std::string name = "Day2ShopTutorialQuestDirector '" + GetGameObject().Name() + "'";
    if (Quest && Quest->StartAutomatically) {
        problems.push_back(name + ": quest '" + Quest->RuntimeId() +
                           "' starts itself; it must wait for the end of '" +
                           (PrerequisiteQuest ? PrerequisiteQuest->RuntimeId() : std::string("?")) + "'.");
    }
    int sum = 0;
    bool overflow = false;
    for (const ItemPtr& item : {RequiredPeaSeed, RequiredFrostCulture}) {
        if (!item) continue;
        const Config::Shop::MerchantProductConfig* product = catalog ? catalog->Find(item.get()) : nullptr;
        if (product == nullptr) {
            problems.push_back(name + ": " + ProductMissingMessage(item->RuntimeId()));
            // Without a product there is no price or purchase day to read, so the remaining checks
            // are skipped for this material and it adds nothing to the sum.
            continue;
        }
        if (!product->CanBuy) {
            problems.push_back(name + ": the product of '" + item->RuntimeId() + "' cannot be bought.");
        }
        // The quest starts the moment day one ends, on day 1: a later first day never comes.
        if (product->MinimumPurchaseDay > 1) {
            problems.push_back(name + ": the product of '" + item->RuntimeId() + "' is sold only from day " +
                               std::to_string(product->MinimumPurchaseDay) + ", after the quest needs it.");
        }
        // The builtin returns true when the sum does not fit, and the flag keeps that result for
        // the rest of the loop. With a 32-bit int, prices of 2000000000 and 200000000 would need
        // 2200000000, above the limit of 2147483647, so the problem is reported. EnsurePurchases
        // adds the same prices when both materials are missing and would throw there.
        overflow |= __builtin_add_overflow(sum, product->BuyPrice, &sum);
    }
    if (overflow) problems.push_back(name + ": the sum of the materials' prices overflows.");
    return problems;
}

// The result can be null, so callers test it before use. SyncProgress leaves that test to its two
// callers.
QuestController* Day2ShopTutorialQuestDirector::Quests() const { return quests_.GetLive(); }

bool Day2ShopTutorialQuestDirector::QuestMatches(const QuestConfig& quest) const { return SameQuest(&quest, Quest.get()); }

// Reads the state of the step itself. The progress syncs, the purchase restriction, breeding
// access and the top-up are gated by this, while the delivery request asks IsCurrent instead.
bool Day2ShopTutorialQuestDirector::IsActive(const StepPtr& step) const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && step && quests->GetState(Quest.get(), step.get()) == QuestStepState::Active;
}

bool Day2ShopTutorialQuestDirector::IsCurrent(const StepPtr& step) const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && step && quests->IsCurrentStep(Quest.get(), step.get());
}

// True from the start of the quest until its completion, whichever step is active. Without a
// controller or a quest it is false, which the calendar, wave and delivery leases treat as nothing
// to hold.
bool Day2ShopTutorialQuestDirector::IsQuestRunning() const {
    QuestController* quests = Quests();
    return quests != nullptr && Quest && quests->IsQuestStarted(Quest.get()) && !quests->IsQuestCompleted(Quest.get());
}

bool Day2ShopTutorialQuestDirector::IsHeld(const Item* item) const {
    Inventory::Inventory* inventory = playerInventory_.GetLive();
    return item != nullptr && inventory != nullptr && inventory->CountItem(item) > 0;
}

// An order still on its way counts as well. With none in the inventory and one pending, this is
// true while IsHeld is false; that difference separates the buying step from the collecting step.
bool Day2ShopTutorialQuestDirector::IsHeldOrOrdered(const Item* item) const {
    return IsHeld(item) || (item != nullptr && shop_ != nullptr && shop_->GetPendingAmount(item) > 0);
}

bool Day2ShopTutorialQuestDirector::IsMaterial(const Item* item) const {
    return SameItem(item, RequiredPeaSeed.get()) || SameItem(item, RequiredFrostCulture.get());
}

// Returns the materials neither held nor ordered, pea seed first. With the seed ordered and no
// frost culture anywhere, the result is just the frost culture. The pointers are borrowed from the
// director's own item fields, so they must not outlive those.
std::vector<const Config::Inventory::Item::InventoryItemConfig*> Day2ShopTutorialQuestDirector::MissingMaterials() const {
    std::vector<const Item*> missing;
    for (const ItemPtr& item : {RequiredPeaSeed, RequiredFrostCulture}) {
        if (item && !IsHeldOrOrdered(item.get())) missing.push_back(item.get());
    }
    return missing;
}

// --- life cycle ---------------------------------------------------------------------

void Day2ShopTutorialQuestDirector::OnEnable() { ActivateTutorial(); }
void Day2ShopTutorialQuestDirector::OnDisable() { DeactivateTutorial(); }
void Day2ShopTutorialQuestDirector::OnDestroy() { DeactivateTutorial(); }

// The subscriptions share one guard, so a failure there is logged and the refreshes below still
// run. Since the leases are derived from the quest's state, enabling the director again takes back
// what disabling it released.
void Day2ShopTutorialQuestDirector::ActivateTutorial() {
    Guarded("subscribing", [&] {
        // Assigning drops the old handler first, so activating again subscribes once.
        if (QuestController* quests = Quests()) {
            questCompleted_ = quests->QuestCompleted.Add([this](const QuestConfig& quest) { OnQuestCompleted(quest); });
            stepStarted_ = quests->StepStarted.Add(
                [this](const QuestConfig& quest, const QuestStepConfig&, int) { OnQuestStepChanged(quest); });
            stepCompleted_ = quests->StepCompleted.Add(
                [this](const QuestConfig& quest, const QuestStepConfig&, int) { OnQuestStepChanged(quest); });
        }
        if (Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive()) {
            // Index 1 is where the block starts to be wanted. Once taken it stays until the quest
            // ends, so phase changes of other waves need no refresh.
            wavePhase_ = waves->PhaseChanged.Add([this](Enemy::Spawning::WaveLoopPhase, int waveIndex) {
                if (waveIndex == 1) RefreshWaveReservation();
            });
        }
        // Unlike the subscriptions above, the bag collects instead of replacing, so a second
        // activation would handle each signal twice without this count. DeactivateTutorial empties
        // the bag, which lets the next activation fill it again.
        if (signals_ != nullptr && subscriptions_.Count() == 0) {
            auto& bus = *signals_;
            subscriptions_.Add(bus.Subscribe<Signals::MerchantShopAvailableSignal>(
                [this](const Signals::MerchantShopAvailableSignal& s) {
                    if (s.DayIndex <= 0 || !Quest) return;
                    // A continued game restores the wallet, the stock and the orders after this
                    // director took up its quest; the shop opens only once the save is in, so
                    // the top-ups and leases are taken up again from what was restored.
                    if (IsQuestRunning()) RefreshStartedQuest();
                    else TryStartTutorial();
                }));
            subscriptions_.Add(bus.Subscribe<Signals::MerchantItemBoughtSignal>([this](const Signals::MerchantItemBoughtSignal& s) {
                if (!IsMaterial(s.Item)) return;
                // Progress goes first because it may finish the buying step; the refreshes after
                // it then see the step the quest has moved to.
                SyncBreedingMaterialsProgress();
                RefreshTradeRestrictions();
                RefreshImmediateDeliveryExpectation();
                RefreshTutorialDelivery();
                EnsureCurrentStepResources();
            }));
            subscriptions_.Add(bus.Subscribe<Signals::MerchantItemSoldSignal>([this](const Signals::MerchantItemSoldSignal& s) {
                if (!IsMaterial(s.Item) || !IsQuestRunning()) return;
                // Does not ask for the buying step to be active, unlike
                // EnsureCurrentStepResources: a material sold during a later step can still be
                // bought again. The guard is needed because EnsurePurchases throws on a missing
                // product or an overflowing sum.
                Guarded("topping up after a sale", [&] { EnsurePurchases(MissingMaterials()); });
            }));
            subscriptions_.Add(bus.Subscribe<Signals::SeedBreedingStartedSignal>([this](const Signals::SeedBreedingStartedSignal& s) {
                // With no required recipe, any breeding counts. Otherwise the recipe must be the
                // same object or carry the same runtime id, and a signal without a recipe is
                // ignored.
                if (RequiredBreedingRecipe && s.Recipe != RequiredBreedingRecipe.get() &&
                    (s.Recipe == nullptr || s.Recipe->RuntimeId() != RequiredBreedingRecipe->RuntimeId())) {
                    return;
                }
                QuestController* quests = Quests();
                if (quests != nullptr && Quest && StartBreedingStep)
                    quests->AddStepProgress(Quest.get(), StartBreedingStep.get(), 1);
            }));
        }
        if (Inventory::Inventory* inventory = playerInventory_.GetLive()) {
            // Covers items that arrive or leave by any route, such as a delivery being unpacked.
            // The buying sync precedes the collecting sync, since finishing the first step can
            // make the second one active.
            inventorySlot_ = inventory->OnSlotChanged.Add([this](int, const Inventory::InventorySlot&) {
                SyncBreedingMaterialsProgress();
                SyncCollectedMaterialsProgress();
                RefreshTradeRestrictions();
                EnsureCurrentStepResources();
            });
        }
    });
    // Comes before the syncs and refreshes so that they already see the quest as running if it
    // starts here.
    TryStartTutorial();
    SyncBreedingMaterialsProgress();
    SyncCollectedMaterialsProgress();
    RefreshCalendarPause();
    RefreshWaveReservation();
    RefreshTradeRestrictions();
    RefreshBreedingAccess();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
    EnsureCurrentStepResources();
}

void Day2ShopTutorialQuestDirector::ReleaseAll() {
    // Each holder under its own guard: one that fails to let go keeps no other held.
    Guarded("releasing the calendar pause", [&] { calendarPause_.Clear(); });
    Guarded("releasing the wave reservation", [&] { waveReservation_.Clear(); });
    Guarded("releasing the purchase restriction", [&] { purchaseRestriction_.Clear(); });
    Guarded("releasing the delivery expectation", [&] { immediateDeliveryExpectation_.Clear(); });
}

void Day2ShopTutorialQuestDirector::DeactivateTutorial() {
    // Deaf first: a released wave block moves the wave director on, whose phase event would
    // otherwise take the block again.
    inventorySlot_.Reset();
    questCompleted_.Reset();
    stepStarted_.Reset();
    stepCompleted_.Reset();
    wavePhase_.Reset();
    // Also brings the bag's count back to zero, which ActivateTutorial checks before subscribing
    // to the signals again.
    Guarded("unsubscribing from the signals", [&] { subscriptions_.Clear(); });
    // Breeding access keeps its last value here, because ReleaseAll covers just the four leases.
    ReleaseAll();
}

// --- starting -----------------------------------------------------------------------

bool Day2ShopTutorialQuestDirector::CanStart(bool requirePrerequisite) const {
    // Passing false drops two conditions: that the prerequisite is completed and that no other
    // quest is current. The day, the open shop and the quest not having been started or completed
    // are required either way.
    QuestController* quests = Quests();
    Environment::GameCalendar* calendar = calendar_.GetLive();
    if (quests == nullptr || calendar == nullptr || shop_ == nullptr || !Quest || !PrerequisiteQuest) return false;
    // If the prerequisite ends while the shop is unavailable, the start is refused here. The
    // shop-available signal tries again later, then with the full set of conditions.
    if (calendar->DayIndex() < 1 || !shop_->IsShopAvailable()) return false;
    if (requirePrerequisite && !quests->IsQuestCompleted(PrerequisiteQuest.get())) return false;
    if (quests->IsQuestStarted(Quest.get()) || quests->IsQuestCompleted(Quest.get())) return false;
    if (requirePrerequisite) {
        const QuestConfig* current = quests->CurrentQuest();
        if (current != nullptr && !SameQuest(current, Quest.get())) return false;
    }
    return true;
}

void Day2ShopTutorialQuestDirector::StartAndRefresh() {
    QuestController* quests = Quests();
    // The refresh runs only if the controller accepted the start. It is needed even though step
    // events refresh too, because OnQuestStepChanged leaves out the wave reservation.
    if (quests != nullptr && quests->StartQuest(Quest.get())) RefreshStartedQuest();
}

void Day2ShopTutorialQuestDirector::TryStartTutorial() {
    Guarded("TryStartTutorial", [&] {
        if (CanStart(true)) StartAndRefresh();
    });
}

void Day2ShopTutorialQuestDirector::StartTutorialAfterPrerequisite() {
    // Day one's end starts day two at once, even while another quest is current.
    Guarded("StartTutorialAfterPrerequisite", [&] {
        if (CanStart(false)) StartAndRefresh();
    });
}

void Day2ShopTutorialQuestDirector::RefreshStartedQuest() {
    EnsureCurrentStepResources();
    RefreshCalendarPause();
    RefreshWaveReservation();
    RefreshTradeRestrictions();
    RefreshBreedingAccess();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
}

// --- quest events -------------------------------------------------------------------

void Day2ShopTutorialQuestDirector::OnQuestCompleted(const QuestConfig& quest) {
    // Completing this quest lets go of the leases and unlocks breeding. Completing the
    // prerequisite starts this quest at once. The end of any other quest may have removed the
    // current quest that blocked the start, so the ordinary attempt is repeated.
    if (QuestMatches(quest)) {
        ReleaseAll();
        RefreshBreedingAccess();
    } else if (SameQuest(&quest, PrerequisiteQuest.get())) {
        StartTutorialAfterPrerequisite();
    } else {
        TryStartTutorial();
    }
}

void Day2ShopTutorialQuestDirector::OnQuestStepChanged(const QuestConfig& quest) {
    if (!QuestMatches(quest)) return;
    // Syncing can itself advance the quest and so lead back into this method. The refreshes below
    // depend on the state at the time they run, so repeating them gives the same outcome.
    SyncBreedingMaterialsProgress();
    SyncCollectedMaterialsProgress();
    RefreshCalendarPause();
    RefreshTradeRestrictions();
    RefreshBreedingAccess();
    RefreshImmediateDeliveryExpectation();
    RefreshTutorialDelivery();
    EnsureCurrentStepResources();
}

// --- progress -----------------------------------------------------------------------

void Day2ShopTutorialQuestDirector::SyncProgress(const StepPtr& step, int target) {
    // The caller must have checked the controller, the quest and the step. With progress at 1 a
    // target of 2 is written; with progress at 2 a target of 1 changes nothing.
    QuestController* quests = Quests();
    // Only raised: selling a material never takes progress back.
    if (quests->GetStepProgress(Quest.get(), step.get()) < target) quests->SetStep(Quest.get(), step.get(), target);
}

void Day2ShopTutorialQuestDirector::SyncBreedingMaterialsProgress() {
    Guarded("SyncBreedingMaterialsProgress", [&] {
        if (Quests() == nullptr || !Quest || !BuyBreedingMaterialsStep || !IsActive(BuyBreedingMaterialsStep)) return;
        // Counts different materials, not units, so the result is 0 to 2. A seed on order and a
        // culture in the inventory give 2.
        const int held = (IsHeldOrOrdered(RequiredPeaSeed.get()) ? 1 : 0) + (IsHeldOrOrdered(RequiredFrostCulture.get()) ? 1 : 0);
        SyncProgress(BuyBreedingMaterialsStep, held);
    });
}

void Day2ShopTutorialQuestDirector::SyncCollectedMaterialsProgress() {
    Guarded("SyncCollectedMaterialsProgress", [&] {
        if (Quests() == nullptr || !Quest || !CollectBreedingMaterialsStep || !IsActive(CollectBreedingMaterialsStep)) return;
        // Orders do not count here: a seed still on order and a culture in the inventory give 1
        // until the delivery has been taken in.
        const int held = (IsHeld(RequiredPeaSeed.get()) ? 1 : 0) + (IsHeld(RequiredFrostCulture.get()) ? 1 : 0);
        SyncProgress(CollectBreedingMaterialsStep, held);
    });
}

// --- leases and access --------------------------------------------------------------

void Day2ShopTutorialQuestDirector::RefreshCalendarPause() {
    Guarded("RefreshCalendarPause", [&] {
        Environment::GameCalendar* calendar = calendar_.GetLive();
        // Without a controller, calendar or quest there is nothing to decide from, so the lease is
        // left as it is.
        if (Quests() == nullptr || calendar == nullptr || !Quest) return;
        if (IsQuestRunning()) {
            calendarPause_.Ensure([&] { return Disposable(calendar->AcquirePause(this)); });
        } else {
            calendarPause_.Clear();
        }
    });
}

void Day2ShopTutorialQuestDirector::RefreshWaveReservation() {
    Guarded("RefreshWaveReservation", [&] {
        Enemy::Spawning::WaveDirector* waves = waveDirector_.GetLive();
        if (Quests() == nullptr || calendar_.GetLive() == nullptr || waves == nullptr || waveGate_ == nullptr || !Quest) return;
        // The wave with index 0 is left to run. With the quest running, index 0 clears the block
        // and index 1 takes it.
        if (!IsQuestRunning() || waves->CurrentWaveIndex() < 1) {
            waveReservation_.Clear();
            return;
        }
        waveReservation_.Ensure([&] { return Disposable(waveGate_->Block(this)); });
    });
}

void Day2ShopTutorialQuestDirector::RefreshTradeRestrictions() {
    Guarded("RefreshTradeRestrictions", [&] {
        if (Quests() == nullptr || tradePolicy_ == nullptr || !Quest) return;
        if (!BuyBreedingMaterialsStep || !RequiredPeaSeed || !RequiredFrostCulture || !IsActive(BuyBreedingMaterialsStep)) {
            purchaseRestriction_.Clear();
            return;
        }
        const std::vector<const Item*> missing = MissingMaterials();
        // The old restriction goes first, then one to exactly what is still missing.
        purchaseRestriction_.Clear();
        // With nothing missing, purchases stay unrestricted instead of being limited to an empty
        // list. If the seed is ordered and the culture is not, the restriction names the culture
        // alone.
        if (missing.empty()) return;
        purchaseRestriction_.Ensure([&] {
            // The span only views the local vector, whose storage is gone once this refresh
            // returns.
            return Disposable(tradePolicy_->RestrictPurchasesTo(this, std::span<const Item* const>(missing)));
        });
    });
}

void Day2ShopTutorialQuestDirector::RefreshBreedingAccess() {
    Guarded("RefreshBreedingAccess", [&] {
        QuestController* quests = Quests();
        if (breedingAccess_ == nullptr || quests == nullptr || !Quest) return;
        // Breeding is locked in every other state, including before the quest starts and during
        // its buying and collecting steps. The value is written on each refresh, so it follows the
        // quest in both directions.
        breedingAccess_->SetUnlocked(quests->IsQuestCompleted(Quest.get()) ||
                                     (StartBreedingStep && IsActive(StartBreedingStep)));
    });
}

void Day2ShopTutorialQuestDirector::RefreshImmediateDeliveryExpectation() {
    Guarded("RefreshImmediateDeliveryExpectation", [&] {
        // A missing shop, controller or quest clears the lease here, whereas the calendar and wave
        // refreshes leave theirs untouched in such a case.
        if (shop_ != nullptr && Quests() != nullptr && Quest && IsQuestRunning()) {
            immediateDeliveryExpectation_.Ensure([&] { return Disposable(shop_->ExpectImmediateDelivery(this)); });
        } else {
            immediateDeliveryExpectation_.Clear();
        }
    });
}

void Day2ShopTutorialQuestDirector::RefreshTutorialDelivery() {
    Guarded("RefreshTutorialDelivery", [&] {
        if (deliveryArrival_ == nullptr || shop_ == nullptr || Quests() == nullptr || !Quest || !CollectBreedingMaterialsStep)
            return;
        // Both conditions matter: there must be an order to bring, and the player must have
        // reached the collecting step. No record of the request is kept, so each refresh in this
        // situation asks again.
        if (shop_->HasPendingDelivery() && IsCurrent(CollectBreedingMaterialsStep)) deliveryArrival_->RequestImmediateArrival();
    });
}

// --- top-ups ------------------------------------------------------------------------

void Day2ShopTutorialQuestDirector::EnsureCurrentStepResources() {
    Guarded("EnsureCurrentStepResources", [&] {
        if (wallet_ == nullptr || shop_ == nullptr || Quests() == nullptr || !Quest || !BuyBreedingMaterialsStep) return;
        if (IsActive(BuyBreedingMaterialsStep)) EnsurePurchases(MissingMaterials());
    });
}

// Makes one unit of each listed item buyable. For prices of 30 and 50 the balance is raised to at
// least 80, so both can be bought together. An empty list asks for a balance of at least 0.
void Day2ShopTutorialQuestDirector::EnsurePurchases(const std::vector<const Item*>& items) {
    if (shop_ == nullptr || wallet_ == nullptr) return;
    int sum = 0;
    for (const Item* item : items) {
        const Config::Shop::MerchantProductConfig* product = shop_->Catalog() ? shop_->Catalog()->Find(item) : nullptr;
        // Throwing here leaves the wallet untouched, though items earlier in the list have already
        // had their stock raised. Both callers run under Guarded, which logs the error.
        if (product == nullptr) throw Engine::InvalidOperationError(ProductMissingMessage(item->RuntimeId()));
        shop_->EnsureStockAtLeast(item, 1);
        if (__builtin_add_overflow(sum, product->BuyPrice, &sum)) {
            throw std::overflow_error("The day-two top-up's sum of prices overflows at '" + item->RuntimeId() + "'.");
        }
    }
    // Done once after the loop with the whole sum. Asking for each price in turn would guarantee
    // only the highest one, 50 instead of 80.
    wallet_->EnsureBalanceAtLeast(sum);
}

} // namespace Runtime::Tutorial
