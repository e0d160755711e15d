/*
 * Runs the crosses of the breeding workbench, from checking and consuming the inputs through
 * counting down game time to handing out the result. A slot goes from Idle to Processing in
 * TryStart, to Ready in OnClockAdvanced through Complete, and is emptied by TryCollect; starting
 * and collecting act on the selected slot. Starting, completing, collecting and unlocking each
 * raise Changed and ask for a save checkpoint. CaptureSave and RestoreSave carry slots, failed
 * pairs and discoveries across a load. Construct has to run first, as it supplies the services and
 * subscribes to the clock and the inventory.
 */
#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Config/Inventory/Item/SeedBreedingEnhancerItemConfig.h"
#include "Config/SeedBreeding/SeedBreedingCatalogConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Environment/GameTimeAdvance.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/SeedBreedingCollectedSignal.h"
#include "Runtime/GameSignals/SeedBreedingCompletedSignal.h"
#include "Runtime/GameSignals/SeedBreedingStartedSignal.h"
#include "Runtime/GameSignals/SeedSpeciesDiscoveredSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Inventory/InventorySlot.h"
#include "Runtime/SeedBreeding/ISeedBreedingAccessPolicy.h"
#include "Runtime/SeedBreeding/ISeedBreedingInteractionPresenter.h"
#include "Runtime/SeedBreeding/SeedBreedingQualityService.h"
#include "Runtime/SeedBreeding/SeedBreedingService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/Common/IGameplayNotificationService.h"

namespace Runtime::SeedBreeding {

using Config::Inventory::Item::ItemType;
using Config::Inventory::Item::SeedBreedingEnhancerItemConfig;
using Config::SeedBreeding::SeedBreedingPairKey;
using Infrastructure::Services::PlayerSaves::SeedBreedingProcessSaveData;
using Infrastructure::Services::PlayerSaves::SeedBreedingSaveData;
using Infrastructure::Services::PlayerSaves::SeedQualityDiscoverySaveData;

namespace {

std::string IdOf(const Config::Inventory::Item::InventoryItemConfig* item) {
    return item != nullptr ? item->RuntimeId() : std::string();
}

// Missing text counts as blank, so a caller may dereference the text once this has returned false.
bool IsBlankText(const Infrastructure::Services::PlayerSaves::NullableString& text) {
    return !text || Config::Inventory::Item::IsBlank(*text);
}

// Saved numbers that are not finite read as 0.
float Finite(float value) { return std::isfinite(value) ? std::max(0.0f, value) : 0.0f; }

// Idle is left out because RestoreSave skips phase 0 before it gets here. Rejecting every other
// number means the later cast to the enum only meets real phases.
bool IsKnownPhase(int phase) {
    return phase == static_cast<int>(SeedBreedingProcessPhase::Processing) ||
           phase == static_cast<int>(SeedBreedingProcessPhase::Ready);
}

} // namespace

// A finished cross with nothing to hand out, which TryCollect clears without touching the
// inventory. The amount test also catches a restored slot that names a result but was saved with
// an amount of 0 or less.
bool SeedBreedingWorkbench::Process::IsFailedResult() const {
    return Phase == SeedBreedingProcessPhase::Ready && (ResultItem == nullptr || ResultAmount < 1);
}

SeedBreedingWorkbench::SeedBreedingWorkbench() = default;
SeedBreedingWorkbench::~SeedBreedingWorkbench() = default;

void SeedBreedingWorkbench::Construct(Inventory::Inventory* inventory, SeedBreedingService* breedingService,
                                      Environment::IGameClock* gameClock,
                                      Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                      ISeedBreedingInteractionPresenter* interactionPresenter,
                                      Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                      ISeedBreedingAccessPolicy* accessPolicy,
                                      UI::Common::IGameplayNotificationService* notifications,
                                      SeedBreedingQualityService* breedingQualityService) {
    inventory_ = &Engine::RequireNotNull(inventory, "inventory");
    breedingService_ = &Engine::RequireNotNull(breedingService, "breedingService");
    gameClock_ = &Engine::RequireNotNull(gameClock, "gameClock");
    saveRequests_ = &Engine::RequireNotNull(saveRequests, "saveRequests");
    interactionPresenter_ = &Engine::RequireNotNull(interactionPresenter, "interactionPresenter");
    signalBus_ = &Engine::RequireNotNull(signalBus, "signalBus");
    accessPolicy_ = &Engine::RequireNotNull(accessPolicy, "accessPolicy");
    notifications_ = &Engine::RequireNotNull(notifications, "notifications");
    breedingQualityService_ = &Engine::RequireNotNull(breedingQualityService, "breedingQualityService");
    // Subscribing comes last, so a missing dependency throws before any handler is registered.
    // Both handlers capture this, so the subscriptions must not outlive the workbench.
    clockAdvanced_ =
        gameClock_->Advanced().Add([this](const Environment::GameTimeAdvance& advance) { OnClockAdvanced(advance); });
    stackAdded_ = inventory_->StackAdded.Add([this](const Inventory::ItemStack& stack) { OnStackAdded(stack); });
}

// Returns true on every path, also while breeding is locked, when the player gets a timed notice
// instead of the window.
bool SeedBreedingWorkbench::TryInteract(Player::Interactor&) {
    if (accessPolicy_ != nullptr && accessPolicy_->IsUnlocked()) {
        if (interactionPresenter_ != nullptr) interactionPresenter_->Show(*this);
    } else if (notifications_ != nullptr) {
        notifications_->Show(LockedNotice, LockedNoticeSeconds);
    }
    return true;
}

// An index out of range is pulled to the nearest slot instead of failing: -1 reads slot 0, and
// MaximumSlots reads the last slot. Locked slots can be read too.
const SeedBreedingWorkbench::Process& SeedBreedingWorkbench::GetProcess(int index) const {
    return processes_[static_cast<std::size_t>(std::clamp(index, 0, MaximumSlots - 1))];
}

int SeedBreedingWorkbench::GetUnlockPrice(int index) const { return breedingService_->Catalog().GetUnlockPrice(index); }

// A refused index keeps the old selection and raises nothing. Keeping the selection below the
// unlocked count matters because TryStart and TryCollect do not check it again, and
// OnClockAdvanced counts down unlocked slots only.
void SeedBreedingWorkbench::SelectSlot(int index) {
    if (index < 0 || index >= unlockedSlots_) return;
    selectedSlot_ = index;
    Changed.Raise();
}

// Slots open strictly in order: with 2 unlocked, only index 2 is accepted, and the count then
// becomes 3.
bool SeedBreedingWorkbench::TryUnlockSlot(int index, Shop::WalletService* wallet) {
    if (accessPolicy_ == nullptr || !accessPolicy_->IsUnlocked()) return false;
    if (index != unlockedSlots_ || wallet == nullptr || index >= MaximumSlots) return false;
    // Paying is the last condition, so a call refused for the lock, the index or a missing wallet
    // takes no money.
    if (!wallet->TrySpend(GetUnlockPrice(index))) return false;
    ++unlockedSlots_;
    RequestCheckpoint();
    Changed.Raise();
    return true;
}

// A stored pair blocks a cross only while the catalogue has no recipe for it. If a later catalogue
// adds one, the old entry stops counting without having to be erased. An empty key never matches.
bool SeedBreedingWorkbench::IsKnownFailure(const InventoryItemConfig* baseSeed,
                                           const InventoryItemConfig* geneticMaterial) const {
    const std::string key = SeedBreedingPairKey(baseSeed, geneticMaterial);
    return !key.empty() && failedPairs_.count(key) != 0 &&
           breedingService_->FindRecipe(baseSeed, geneticMaterial) == nullptr;
}

// Checks what TryStart relies on and changes nothing. The order decides which failure is reported
// when several apply: Locked, then Busy, then bad inputs, and the known failure last because it
// needs both items.
SeedBreedingFailure SeedBreedingWorkbench::ValidateStart(int baseSlot, int materialSlot, int enhancerSlot) const {
    if (accessPolicy_ == nullptr || !accessPolicy_->IsUnlocked()) return SeedBreedingFailure::Locked;
    if (Selected().Phase != SeedBreedingProcessPhase::Idle) return SeedBreedingFailure::Busy;
    Inventory::InventorySlot base, material;
    // Empty slots have to stop here, because the next check dereferences both items.
    if (!inventory_->TryGetSlot(baseSlot, base) || !inventory_->TryGetSlot(materialSlot, material)) {
        return SeedBreedingFailure::InvalidInput;
    }
    // The two required types differ, so base and material can never come from the same slot, and
    // that pair needs no amount check.
    if (base.Stack().Item()->ItemType != ItemType::Seed ||
        material.Stack().Item()->ItemType != ItemType::MutationMaterial) {
        return SeedBreedingFailure::InvalidInput;
    }
    // A negative index means that no enhancer was chosen.
    if (enhancerSlot >= 0) {
        Inventory::InventorySlot enhancer;
        // This exact type check is what makes the static_cast in TryStart valid.
        if (!inventory_->TryGetSlot(enhancerSlot, enhancer) ||
            !Config::Inventory::Item::IsExactly<SeedBreedingEnhancerItemConfig>(enhancer.Stack().Item())) {
            return SeedBreedingFailure::InvalidInput;
        }
        // An enhancer that is also a seed may point at the base seed's slot: that slot
        // must hold one of each, or taking the second would fail after the first was taken.
        if (enhancerSlot == baseSlot && base.Stack().Amount() < 2) return SeedBreedingFailure::InvalidInput;
        // The same rule for the material slot: an amount of 1 is refused, while 2 leaves one unit
        // for each use.
        if (enhancerSlot == materialSlot && material.Stack().Amount() < 2) return SeedBreedingFailure::InvalidInput;
    }
    if (IsKnownFailure(base.Stack().Item(), material.Stack().Item())) return SeedBreedingFailure::KnownNoResult;
    return SeedBreedingFailure::None;
}

// Validates, fixes the outcome, takes one unit per input and only then fills the selected slot.
// Result, quality and duration are decided here and saved with the slot, so loading a save made
// during the cross does not roll the quality again.
bool SeedBreedingWorkbench::TryStart(int baseSeedSlotIndex, int geneticMaterialSlotIndex, int enhancerSlotIndex,
                                     SeedBreedingFailure& failure) {
    failure = ValidateStart(baseSeedSlotIndex, geneticMaterialSlotIndex, enhancerSlotIndex);
    if (failure != SeedBreedingFailure::None) return false;
    // The item pointers are read before anything is removed, since a slot that gives up its last
    // unit no longer holds the item.
    Inventory::InventorySlot slot;
    inventory_->TryGetSlot(baseSeedSlotIndex, slot);
    const InventoryItemConfig* baseSeed = slot.Stack().Item();
    inventory_->TryGetSlot(geneticMaterialSlotIndex, slot);
    const InventoryItemConfig* material = slot.Stack().Item();
    const SeedBreedingEnhancerItemConfig* enhancer = nullptr;
    if (enhancerSlotIndex >= 0 && inventory_->TryGetSlot(enhancerSlotIndex, slot)) {
        enhancer = static_cast<const SeedBreedingEnhancerItemConfig*>(slot.Stack().Item());
    }

    const auto& catalog = breedingService_->Catalog();
    const SeedCrossRecipeConfig* recipe = catalog.FindRecipe(baseSeed, material);
    // Without a recipe no value is drawn: an enhancer is then used up to no effect.
    const ItemQuality quality =
        recipe != nullptr ? breedingQualityService_->RollResultQuality(enhancer) : ItemQuality::Common;
    // The day length is applied once, at the start; a later change to it does not alter a cross
    // that is already running.
    const float dayLength = gameClock_->CycleDurationSeconds();
    const float seconds = recipe != nullptr ? recipe->Duration.ToProgressionSeconds(dayLength)
                                            : catalog.NoResultDuration.ToProgressionSeconds(dayLength);

    // An enhancer that shares a slot puts the same index in twice. Base in slot 3, material in
    // slot 5 and enhancer in slot 3 take two units from slot 3 and one from slot 5.
    std::vector<int> taken{baseSeedSlotIndex, geneticMaterialSlotIndex};
    if (enhancer != nullptr) taken.push_back(enhancerSlotIndex);
    for (const int index : taken) {
        // A refusal contradicts the validation above, so it throws instead of returning a failure.
        // The selected process has not been changed at this point.
        if (!inventory_->TryRemoveFromSlot(index, 1)) {
            throw Engine::InvalidOperationError("Validated seed breeding input in slot " + std::to_string(index) +
                                                " could not be removed.");
        }
    }

    Process& process = Selected();
    process.ActiveRecipe = recipe;
    process.BaseSeed = baseSeed;
    process.GeneticMaterial = material;
    process.ResultItem = recipe != nullptr ? recipe->ResultSeed.get() : nullptr;
    // A result always holds at least one seed, so the save never carries an empty result.
    process.ResultAmount = recipe != nullptr ? std::max(1, recipe->ResultAmount) : 0;
    process.ResultQuality = quality;
    // The finite test is needed besides the maximum, because an infinite duration would win the
    // comparison and the cross would never end.
    process.Duration = std::max(MinimumDuration, std::isfinite(seconds) ? seconds : MinimumDuration);
    process.RemainingTime = process.Duration;
    process.Phase = SeedBreedingProcessPhase::Processing;

    // Raised once the process is completely filled, so handlers never see a half-written slot.
    Changed.Raise();
    signalBus_->Publish(GameSignals::SeedBreedingStartedSignal{this, recipe});
    RequestCheckpoint();
    return true;
}

// Takes the advance off each running slot. Time beyond the end is dropped: 5 seconds left and an
// advance of 60 leave 0, not -55. Slots that finish in the same advance share one Changed and one
// checkpoint after the loop.
void SeedBreedingWorkbench::OnClockAdvanced(const Environment::GameTimeAdvance& advance) {
    // A negative or non-finite advance counts as 0, so it can neither lengthen a cross nor spoil
    // the remaining time.
    const float seconds = std::isfinite(advance.ProgressionSeconds) ? std::max(0.0f, advance.ProgressionSeconds) : 0.0f;
    bool completed = false;
    for (int i = 0; i < unlockedSlots_; ++i) {
        Process& process = processes_[static_cast<std::size_t>(i)];
        if (process.Phase != SeedBreedingProcessPhase::Processing) continue;
        process.RemainingTime = std::max(0.0f, process.RemainingTime - seconds);
        // A slot restored as Processing with no time left completes at the next advance, even one
        // of 0 seconds.
        if (process.RemainingTime > 0.0f) continue;
        Complete(process);
        completed = true;
    }
    // A plain countdown step raises nothing, so listeners that show the remaining time cannot rely
    // on Changed for it.
    if (!completed) return;
    Changed.Raise();
    RequestCheckpoint();
}

// Marks the slot Ready first, so handlers of the events below find it finished. It then either
// remembers the failed pair or records the discovery. The seeds themselves stay in the slot until
// TryCollect.
void SeedBreedingWorkbench::Complete(Process& process) {
    process.Phase = SeedBreedingProcessPhase::Ready;
    if (process.ResultItem == nullptr) {
        const std::string key = SeedBreedingPairKey(process.BaseSeed, process.GeneticMaterial);
        // From now on ValidateStart refuses this pair, as long as it has no recipe.
        if (!key.empty()) failedPairs_.insert(key);
        signalBus_->Publish(GameSignals::SeedBreedingCompletedSignal{this, nullptr, nullptr});
        return;
    }
    // Has to be asked before DiscoverSeed, which enters the seed and would hide that it was new. A
    // better quality of a known species raises the record but publishes no species signal.
    const bool knownBefore = breedingService_->IsSeedDiscovered(process.ResultItem);
    const bool rose = breedingService_->DiscoverSeed(process.ResultItem, process.ResultQuality);
    signalBus_->Publish(GameSignals::SeedBreedingCompletedSignal{this, process.ActiveRecipe, process.ResultItem});
    if (rose && !knownBefore) signalBus_->Publish(GameSignals::SeedSpeciesDiscoveredSignal{process.ResultItem});
}

// Hands out the result of the selected slot and empties it. A failed cross also returns true, but
// it adds nothing to the inventory and publishes no collected signal.
bool SeedBreedingWorkbench::TryCollect(SeedBreedingFailure& failure) {
    failure = SeedBreedingFailure::None;
    Process& process = Selected();
    if (process.Phase != SeedBreedingProcessPhase::Ready) {
        failure = SeedBreedingFailure::Busy;
        return false;
    }
    if (process.IsFailedResult()) {
        process = Process{};
        Changed.Raise();
        RequestCheckpoint();
        return true;
    }
    // Adding comes before clearing, so when the inventory refuses, the slot stays Ready and the
    // player can collect again after making room.
    if (!inventory_->TryAdd(process.ResultItem, process.ResultAmount, process.ResultQuality)) {
        failure = SeedBreedingFailure::InventoryFull;
        return false;
    }
    // Copied out because the reset below wipes the process while the signal still needs both
    // values.
    const InventoryItemConfig* result = process.ResultItem;
    const int amount = process.ResultAmount;
    process = Process{};
    Changed.Raise();
    signalBus_->Publish(GameSignals::SeedBreedingCollectedSignal{this, result, amount});
    RequestCheckpoint();
    return true;
}

// Any seed that enters the inventory counts as discovered, not just those bred here. The empty
// test comes first so that the item is read only from a filled stack. RestoreSave calls this
// directly for seeds already carried. No checkpoint is requested.
void SeedBreedingWorkbench::OnStackAdded(const Inventory::ItemStack& stack) {
    if (stack.IsEmpty() || stack.Item()->ItemType != ItemType::Seed) return;
    breedingService_->DiscoverSeed(stack.Item(), stack.Quality());
}

void SeedBreedingWorkbench::RequestCheckpoint() {
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
}

// Writes unlocked slots only, in slot order, so an entry's position is its slot index. The lists
// are created even when they stay empty, because RestoreSave takes a missing process list as the
// sign of the one-slot form.
SeedBreedingSaveData SeedBreedingWorkbench::CaptureSave() const {
    const auto capture = [](const Process& process) {
        SeedBreedingProcessSaveData saved;
        saved.Phase = static_cast<int>(process.Phase);
        saved.RecipeId = process.ActiveRecipe != nullptr ? process.ActiveRecipe->RuntimeId() : std::string();
        saved.ResultItemId = IdOf(process.ResultItem);
        saved.ResultAmount = process.ResultAmount;
        saved.ResultQuality = static_cast<int>(process.ResultQuality);
        saved.Duration = process.Duration;
        saved.RemainingTime = process.RemainingTime;
        saved.BaseSeedId = IdOf(process.BaseSeed);
        saved.GeneticMaterialId = IdOf(process.GeneticMaterial);
        return saved;
    };
    SeedBreedingSaveData data;
    data.Processes.emplace();
    for (int i = 0; i < unlockedSlots_; ++i)
        data.Processes->push_back(capture(processes_[static_cast<std::size_t>(i)]));
    // The older one-slot form at the root repeats slot 0 without its inputs.
    const SeedBreedingProcessSaveData first = capture(processes_[0]);
    data.Phase = first.Phase;
    data.RecipeId = first.RecipeId;
    data.ResultItemId = first.ResultItemId;
    data.ResultAmount = first.ResultAmount;
    data.ResultQuality = first.ResultQuality;
    data.Duration = first.Duration;
    data.RemainingTime = first.RemainingTime;
    data.UnlockedSlots = unlockedSlots_;
    data.DiscoveredSeedIds.emplace();
    for (const std::string& id : breedingService_->CaptureDiscoveredSeeds()) data.DiscoveredSeedIds->push_back(id);
    data.DiscoveredSeedQualities.emplace();
    for (const SeedQualityDiscovery& record : breedingService_->CaptureDiscoveredSeedQualities()) {
        SeedQualityDiscoverySaveData saved;
        saved.SeedId = record.SeedId;
        saved.HighestQuality = static_cast<int>(record.HighestQuality);
        data.DiscoveredSeedQualities->push_back(saved);
    }
    data.FailedPairs.emplace();
    // The set is ordered by byte order, the ordinal order.
    for (const std::string& pair : failedPairs_) data.FailedPairs->push_back(pair);
    return data;
}

// Replaces the slots, selection, failed pairs and discoveries with the saved ones. A null save is
// an error, while missing lists read as empty and null entries are skipped. The discoveries come
// back first and Changed is raised at the end, when the slots are in place.
void SeedBreedingWorkbench::RestoreSave(const SeedBreedingSaveData* saveData) {
    const SeedBreedingSaveData& data = Engine::RequireNotNull(saveData, "saveData");

    std::vector<std::string> seedIds;
    if (data.DiscoveredSeedIds) {
        for (const auto& id : *data.DiscoveredSeedIds) {
            if (id) seedIds.push_back(*id);
        }
    }
    std::vector<SeedQualityDiscovery> qualities;
    if (data.DiscoveredSeedQualities) {
        for (const auto& record : *data.DiscoveredSeedQualities) {
            if (record && record->SeedId) {
                // The saved number may lie outside the enum, so it is clamped right after the
                // cast.
                qualities.push_back({*record->SeedId, ClampQuality(static_cast<ItemQuality>(record->HighestQuality))});
            }
        }
    }
    breedingService_->RestoreDiscoveredSeeds(&seedIds, &qualities);
    // Has to follow the restore above, which clears the record. The inventory needs its contents
    // by now, or the seeds it carries are not picked up here.
    for (int i = 0; i < inventory_->SlotsLength(); ++i) {
        Inventory::InventorySlot slot;
        if (inventory_->TryGetSlot(i, slot)) OnStackAdded(slot.Stack());
    }

    failedPairs_.clear();
    if (data.FailedPairs) {
        for (const auto& pair : *data.FailedPairs) {
            if (IsBlankText(pair)) continue;
            const auto separator = pair->find('|');
            // An entry needs a bar with text before it: "a|b" is kept, while "ab" and "|b" are
            // dropped.
            if (separator == std::string::npos || separator == 0) continue;
            failedPairs_.insert(*pair);
        }
    }

    selectedSlot_ = 0;
    // A saved 0 becomes 1, and a count above the maximum becomes the maximum. Set before the loop,
    // which leaves slots at or above this count idle.
    unlockedSlots_ = std::clamp(data.UnlockedSlots, 1, MaximumSlots);
    for (int i = 0; i < MaximumSlots; ++i) {
        // Slots beyond the unlocked count are reset too, so no cross from before the load
        // survives.
        processes_[static_cast<std::size_t>(i)] = Process{};
        const SeedBreedingProcessSaveData* saved = nullptr;
        // The presence of the list, not its length, picks the format. An empty list leaves every
        // slot idle and the root fields unused; without a list, the root itself serves as the
        // entry for slot 0.
        if (data.Processes) {
            const auto index = static_cast<std::size_t>(i);
            if (index < data.Processes->size() && (*data.Processes)[index]) saved = &*(*data.Processes)[index];
        } else if (i == 0) {
            saved = &data;
        }
        if (saved == nullptr || i >= unlockedSlots_ || saved->Phase == 0) continue;
        // One slot that no longer resolves stays idle; the others still come back.
        if (!RestoreProcess(i, *saved)) processes_[static_cast<std::size_t>(i)] = Process{};
    }
    Changed.Raise();
}

// Fills a slot from its saved entry, and fails on an unknown phase or on a recipe or result the
// catalogue no longer has. Fields are written along the way, so after a false return the slot may
// be partly filled and the caller has to reset it.
bool SeedBreedingWorkbench::RestoreProcess(int index, const SeedBreedingProcessSaveData& saved) {
    const auto& catalog = breedingService_->Catalog();
    const std::string slot = "Seed breeding slot " + std::to_string(index);
    if (!IsKnownPhase(saved.Phase)) {
        Engine::Log::Error(slot + " has unknown phase " + std::to_string(saved.Phase) + " and is left idle.");
        return false;
    }
    Process& process = processes_[static_cast<std::size_t>(index)];
    // A blank id is valid: a cross without a recipe is saved that way, and it comes back to run
    // out and fail as it would have.
    if (!IsBlankText(saved.RecipeId)) {
        process.ActiveRecipe = catalog.FindRecipe(*saved.RecipeId);
        if (process.ActiveRecipe == nullptr) {
            Engine::Log::Error(slot + ": Missing recipe: " + *saved.RecipeId + "; the slot is left idle.");
            return false;
        }
    }
    if (!IsBlankText(saved.ResultItemId)) {
        process.ResultItem = catalog.FindKnownItem(*saved.ResultItemId);
        if (process.ResultItem == nullptr) {
            Engine::Log::Error(slot + ": Missing result: " + *saved.ResultItemId + "; the slot is left idle.");
            return false;
        }
    }
    process.Phase = static_cast<SeedBreedingProcessPhase>(saved.Phase);
    // Not raised to 1 as in TryStart, because a cross without a recipe is rightly saved with an
    // amount of 0.
    process.ResultAmount = std::max(0, saved.ResultAmount);
    process.ResultQuality = ClampQuality(static_cast<ItemQuality>(saved.ResultQuality));
    process.Duration = Finite(saved.Duration);
    // The remaining time never exceeds the duration: 80 saved against a duration of 50 becomes 50.
    process.RemainingTime = std::min(Finite(saved.RemainingTime), process.Duration);
    // Inputs that are missing or no longer resolve are not an error, unlike the recipe and the
    // result. They have already been consumed, and Complete needs them only for the key of a
    // failed pair.
    process.BaseSeed = saved.BaseSeedId ? catalog.FindKnownItem(*saved.BaseSeedId) : nullptr;
    process.GeneticMaterial = saved.GeneticMaterialId ? catalog.FindKnownItem(*saved.GeneticMaterialId) : nullptr;
    return true;
}

} // namespace Runtime::SeedBreeding
