/*
 * Runs a machine's timed jobs, each holding one process line. Both ways of starting end in
 * StartJob, the clock's advances count the jobs down, and FinishJob rolls the outputs. A workbench
 * job then waits in jobs_ until TryCollectWorkbenchOutputs takes it, while a world job goes to the
 * output chest and is retried on later advances when it did not fit. Lines are looked up by
 * ProcessLineIndex, not by position in jobs_, and a position holds only until the next erase.
 * Construct has to run before time can pass here, as it subscribes to the clock.
 */
#include "Runtime/Bioroot/BioRootProcessor.h"

#include <algorithm>
#include <cmath>

#include "Config/Inventory/Item/BioRootMaterialItemConfig.h"
#include "Config/Inventory/Item/ItemQuality.h"
#include "Config/Inventory/Item/ProcessAcceleratorItemConfig.h"
#include "Engine/Core/Errors.h"
#include "Engine/Core/Log.h"
#include "Engine/DI/Container.h"
#include "Engine/Scene/GameObject.h"
#include "Engine/UI/Graphics/Image.h"
#include "Engine/UI/RectTransform.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Save/ISaveRequestService.h"
#include "Runtime/Bioroot/BioRootOutputStackBuilder.h"
#include "Runtime/Bioroot/BioRootOutputStorage.h"
#include "Runtime/Bioroot/IBioRootWorkbenchWindow.h"
#include "Runtime/Environment/GameTimeAdvance.h"
#include "Runtime/Environment/IGameClock.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"
#include "Runtime/GameSignals/ProcessAcceleratedSignal.h"
#include "Runtime/Inventory/Inventory.h"
#include "Runtime/Player/Interactor.h"
#include "Runtime/Processes/ProcessAccelerationService.h"
#include "Runtime/Shop/WalletService.h"
#include "Runtime/UI/WorldSpace/WorldProgressBar.h"

namespace Runtime::Bioroot {

using Config::Inventory::Item::AsKind;
using Config::Inventory::Item::BioRootMaterialItemConfig;
using Config::Inventory::Item::IsExactly;
using Config::Inventory::Item::ProcessAcceleratorItemConfig;
using Infrastructure::Services::PlayerSaves::BioRootProcessingJobSaveData;
using Infrastructure::Services::PlayerSaves::BioRootSaveData;
using Infrastructure::Services::PlayerSaves::InventorySlotSaveData;
using Inventory::InventorySlot;
using Inventory::ItemStack;
using ItemQuality = Config::Inventory::Item::ItemQuality;

BioRootProcessor::BioRootProcessor() = default;
BioRootProcessor::~BioRootProcessor() = default;

// The clock and the acceleration service are required; the other services may be null and are
// tested where they are used.
void BioRootProcessor::Construct(Infrastructure::Services::Save::ISaveRequestService* saveRequests,
                                 BioRootOutputStackBuilder* outputStackBuilder, Environment::IGameClock* gameClock,
                                 Processes::ProcessAccelerationService* accelerationService,
                                 Infrastructure::Services::GameSignals::IGameSignalBus* signalBus,
                                 IBioRootWorkbenchWindow* workbenchWindow) {
    gameClock_ = &Engine::RequireNotNull(gameClock, "gameClock");
    accelerationService_ = &Engine::RequireNotNull(accelerationService, "accelerationService");
    saveRequests_ = saveRequests;
    outputStackBuilder_ = outputStackBuilder;
    signalBus_ = signalBus;
    // The window is kept twice: a weak reference to the scene object tells whether it still lives,
    // the plain pointer makes the calls. A window that is not an Engine::Object leaves the weak
    // reference empty, and the machine then works as if it had none.
    workbenchObject_ = Engine::WeakRef<Engine::Object>(dynamic_cast<Engine::Object*>(workbenchWindow));
    workbenchWindow_ = workbenchWindow;
    // Subscribed last, when every service the handler uses is set. The handler captures this, so
    // the subscription must not outlive the machine.
    clockAdvanced_ = gameClock_->Advanced().Add([this](const Environment::GameTimeAdvance& advance) { OnClockAdvanced(advance); });
}

// The capacity is raised to at least 1 before anything reads it, and the bar is measured before
// the first refresh may draw it.
void BioRootProcessor::Awake() {
    ProcessingCapacity = std::max(1, ProcessingCapacity);
    ResolveOutputStorage();
    SetUpProgressBar();
    RefreshProgressBar();
}

// ---- queries ----

bool BioRootProcessor::HasReadyJob() const {
    return std::any_of(jobs_.begin(), jobs_.end(), [](const ProcessingJob& job) { return job.IsReadyToStore; });
}

bool BioRootProcessor::CanAccelerateProcess() const { return FindAccelerableJob() >= 0; }

// The average over all jobs, finished ones included: one ready and one half done give (1 + 0.5) /
// 2 = 0.75. The divisor is never below MinimumDuration.
float BioRootProcessor::GetProcessingProgress() const {
    if (jobs_.empty()) return 0.0f;
    float sum = 0.0f;
    for (const ProcessingJob& job : jobs_)
        sum += std::clamp(1.0f - job.RemainingTime / std::max(MinimumDuration, job.Duration), 0.0f, 1.0f);
    return std::clamp(sum / static_cast<float>(jobs_.size()), 0.0f, 1.0f);
}

bool BioRootProcessor::IsProcessLineUnlocked(int processLineIndex) const {
    return processLineIndex >= 0 && processLineIndex < ProcessingCapacity;
}

bool BioRootProcessor::HasProcessAtLine(int processLineIndex) const { return FindJobAtLine(processLineIndex) >= 0; }

// The snapshot is reset first, so a failed call leaves no old data in it. Outputs points into an
// element of jobs_, so adding or removing a job on another line can invalidate it too.
bool BioRootProcessor::TryGetProcess(int processLineIndex, BioRootProcessSnapshot& snapshot) const {
    snapshot = {};
    const int index = FindJobAtLine(processLineIndex);
    if (index < 0) return false;
    const ProcessingJob& job = jobs_[static_cast<std::size_t>(index)];
    snapshot.LineIndex = job.ProcessLineIndex;
    snapshot.Material = job.Material;
    snapshot.InputAmount = job.InputAmount;
    snapshot.Duration = job.Duration;
    snapshot.RemainingTime = job.RemainingTime;
    snapshot.IsReady = job.IsReadyToStore;
    snapshot.Outputs = &job.PendingOutputs;
    return true;
}

// One clock cycle is 24 game hours: with a cycle of 1200 seconds, 100 seconds are 2 hours. Without
// a clock, or with a cycle that is not above zero, the answer is 0.
float BioRootProcessor::ToGameHours(float progressionSeconds) const {
    if (gameClock_ == nullptr) return 0.0f;
    const float cycle = gameClock_->CycleDurationSeconds();
    if (!(cycle > 0.0f)) return 0.0f;
    return std::max(0.0f, progressionSeconds * 24.0f / cycle);
}

BioRootOutputStorage* BioRootProcessor::ResolvedOutputStorage() const { return outputStorage_.GetLive(); }

bool BioRootProcessor::IsWorkbenchMode() const {
    // The weak reference has to be tested first, because the plain pointer may name a window
    // already destroyed.
    return workbenchObject_.GetLive() != nullptr && workbenchWindow_->CanOpen();
}

// Takes the first match in jobs_ order, which need not follow the line numbers.
int BioRootProcessor::FindAccelerableJob() const {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (jobs_[i].IsAccelerable()) return static_cast<int>(i);
    }
    return -1;
}

int BioRootProcessor::FindJobAtLine(int processLineIndex) const {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        if (jobs_[i].ProcessLineIndex == processLineIndex) return static_cast<int>(i);
    }
    return -1;
}

// The lowest open line without a job, or -1 when all are taken.
int BioRootProcessor::FindFreeLine() const {
    for (int line = 0; line < ProcessingCapacity; ++line) {
        if (FindJobAtLine(line) < 0) return line;
    }
    return -1;
}

// The chest set in OutputStorage wins over one found among the children. The result is remembered
// for the const readers, such as CaptureSave, which cannot search themselves. The chest's
// inventory is ensured here, so callers may use it right away.
BioRootOutputStorage* BioRootProcessor::ResolveOutputStorage() {
    BioRootOutputStorage* storage = OutputStorage;
    if (storage == nullptr) {
        const auto found = GetGameObject().GetComponentsInChildren<BioRootOutputStorage>(true);
        if (!found.empty()) storage = found.front();
    }
    outputStorage_ = Engine::WeakRef<BioRootOutputStorage>(storage);
    if (storage != nullptr) storage->EnsureInventory();
    return storage;
}

// ---- save requests ----

void BioRootProcessor::RequestImmediate() const {
    if (saveRequests_ != nullptr) saveRequests_->RequestImmediate();
}
void BioRootProcessor::RequestRegular() const {
    if (saveRequests_ != nullptr) saveRequests_->RequestSave();
}
void BioRootProcessor::RequestCheckpoint() const {
    if (saveRequests_ != nullptr) saveRequests_->RequestCheckpoint();
}

// ---- starting ----

void BioRootProcessor::StartJob(const MaterialConfig* material, Player::Interactor* interactor, int lineIndex, bool workbench) {
    // Nothing is checked in StartJob: the caller has already chosen the line and removed the
    // material. The configured duration can be converted only with a running clock cycle;
    // otherwise, or when the result is not finite, MinimumDuration stands in.
    float duration = MinimumDuration;
    if (gameClock_ != nullptr && gameClock_->CycleDurationSeconds() > 0.0f)
        duration = material->ProcessingDuration.ToProgressionSeconds(gameClock_->CycleDurationSeconds());
    if (!std::isfinite(duration)) duration = MinimumDuration;
    duration = std::max(MinimumDuration, duration);
    ProcessingJob job;
    job.ProcessLineIndex = lineIndex;
    job.CollectInWorkbench = workbench;
    job.Material = material;
    job.MaterialItemId = material->RuntimeId();
    job.InputAmount = material->ConsumeAmount;
    job.Duration = duration;
    job.RemainingTime = duration;
    // Added before the event and the signal go out, so handlers that query the machine already
    // find the job.
    jobs_.push_back(std::move(job));
    ProcessingStarted.Raise(this, material, interactor);
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::BioRootProcessingStartedSignal{this, material, interactor});
    // The material has already left the inventory, so the save is requested at once.
    RequestImmediate();
    RefreshProgressBar();
    Changed.Raise(this);
}

// With a usable window this only opens it, and true does not mean that a job started. Otherwise
// the selected stack starts a world job. All checks come before the removal, so a refusal costs no
// material.
bool BioRootProcessor::TryInteract(Player::Interactor& interactor) {
    Inventory::Inventory* inventory = interactor.Inventory();
    if (inventory == nullptr) return false;
    if (IsWorkbenchMode()) {
        workbenchWindow_->OpenForProcessor(*this, interactor);
        return true;
    }
    if (ActiveProcessingCount() >= ProcessingCapacity) return false;
    BioRootOutputStorage* storage = ResolveOutputStorage();
    // A world job starts only with an empty chest.
    if (storage == nullptr || storage->HasAnyItems()) return false;
    InventorySlot slot;
    if (!inventory->TryGetSelectedSlot(slot)) return false;
    const auto* material = AsKind<BioRootMaterialItemConfig>(slot.Stack().Item());
    // The outputs are rolled when the job finishes, so here the chest must have room for every
    // possible roll.
    if (material == nullptr || slot.Stack().Amount() < material->ConsumeAmount) return false;
    if (outputStackBuilder_ == nullptr || !outputStackBuilder_->CanStoreAllPossibleRolls(*material, storage->Inventory()))
        return false;
    if (!inventory->TryRemoveFromSelectedSlot(material->ConsumeAmount)) return false;
    const int line = FindFreeLine();
    StartJob(material, &interactor, line < 0 ? 0 : line, false);
    return true;
}

// Unlike a world start, this asks nothing about the chest, because the outputs wait inside the job
// until they are collected. The material is removed after the other checks, as the last step that
// can refuse.
bool BioRootProcessor::TryStartWorkbenchProcess(int processLineIndex, Inventory::Inventory* inputInventory,
                                                int inputSlotIndex, Player::Interactor* interactor) {
    if (!IsProcessLineUnlocked(processLineIndex) || HasProcessAtLine(processLineIndex) || inputInventory == nullptr) return false;
    InventorySlot slot;
    if (!inputInventory->TryGetSlot(inputSlotIndex, slot)) return false;
    const auto* material = AsKind<BioRootMaterialItemConfig>(slot.Stack().Item());
    if (material == nullptr || slot.Stack().Amount() < material->ConsumeAmount) return false;
    if (!inputInventory->TryRemoveFromSlot(inputSlotIndex, material->ConsumeAmount)) return false;
    StartJob(material, interactor, processLineIndex, true);
    return true;
}

// ---- finishing ----

void BioRootProcessor::Complete(const MaterialConfig* material) {
    Processed.Raise(this, material, nullptr);
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::BioRootProcessedSignal{this, material, nullptr});
    RefreshProgressBar();
}

// True means the job has been erased, so the index now names another job or none. On failure the
// job stays with the same outputs and can be tried again without a new roll.
bool BioRootProcessor::TryStoreReady(std::size_t index) {
    ProcessingJob& job = jobs_[index];
    BioRootOutputStorage* storage = ResolveOutputStorage();
    // A job without outputs counts as stored even when there is no chest.
    const bool stored = job.PendingOutputs.empty() || (storage != nullptr && storage->TryStoreStacks(job.PendingOutputs));
    if (!stored) return false;
    // Copied out first, because the erase ends the reference to the job.
    const MaterialConfig* material = job.Material;
    jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(index));
    // Raised when the outputs are delivered, whether that is the moment the job finished or
    // later, once the chest had room: quests counting processed jobs see every one.
    Complete(material);
    return true;
}

// The return value tells whether the job left the list, completed whether it was announced. A
// workbench job gives false and true, a world job that fits gives true and true, and one without
// room gives false and false and is announced later by TryStoreReady.
bool BioRootProcessor::FinishJob(std::size_t index, bool& completed) {
    ProcessingJob& job = jobs_[index];
    job.RemainingTime = 0.0f;
    // Rolled once, together with the ready mark that keeps the clock from finishing the job again.
    // Without a builder the job ends with no outputs.
    job.PendingOutputs = outputStackBuilder_ != nullptr ? outputStackBuilder_->Roll(job.Material) : std::vector<ItemStack>{};
    job.IsReadyToStore = true;
    if (job.CollectInWorkbench) {
        // Announced now and not on collection, which publishes a signal of its own.
        Complete(job.Material);
        completed = true;
        return false;
    }
    if (TryStoreReady(index)) {
        completed = true;
        return true;
    }
    return false;
}

void BioRootProcessor::OnClockAdvanced(const Environment::GameTimeAdvance& advance) {
    if (jobs_.empty()) return;
    const float seconds = advance.ProgressionSeconds;
    bool anyCompleted = false;
    bool anyChanged = false;
    // Runs backwards because the current job may be erased, which leaves the positions before it
    // unchanged. The bounds test covers handlers that shorten the list during the loop.
    for (std::size_t i = jobs_.size(); i-- > 0;) {
        if (i >= jobs_.size()) continue;
        ProcessingJob& job = jobs_[i];
        if (!job.IsReadyToStore) {
            // Written so that a NaN is skipped along with zero and negative time.
            if (!(seconds > 0.0f)) continue;
            job.RemainingTime -= seconds;
            if (job.RemainingTime > 0.0f) continue;
            bool completed = false;
            FinishJob(i, completed);
            anyCompleted = anyCompleted || completed;
            // Set even when the chest had no room: the job is now ready and holds rolled outputs,
            // which is worth saving.
            anyChanged = true;
        } else if (!job.CollectInWorkbench) {
            if (TryStoreReady(i)) {
                anyCompleted = true;
                anyChanged = true;
            }
        }
    }
    // A delivered or announced job asks for an immediate save, one that became ready but found no
    // room for a regular one. A mere countdown asks for none.
    if (anyCompleted) {
        RequestImmediate();
    } else if (anyChanged) {
        RequestRegular();
    }
    // A mere countdown moves the bar without raising Changed, so listeners do not learn of the
    // remaining time this way.
    if (anyChanged) {
        RefreshProgressBar();
        Changed.Raise(this);
    } else {
        RefreshProgressBar();
    }
}

// Expects a job that is still counting down; a ready one would have its outputs rolled again.
// False comes back only for a time that is not positive and finite, before anything has changed,
// and the accelerator refund relies on that.
bool BioRootProcessor::AdvanceJob(std::size_t index, float seconds) {
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) return false;
    ProcessingJob& job = jobs_[index];
    // Surplus time is lost: 50 seconds left less 80 gives 0, and the job finishes.
    job.RemainingTime = std::max(0.0f, job.RemainingTime - seconds);
    if (job.RemainingTime <= 0.0f) {
        bool completed = false;
        // FinishJob may erase the job, so the reference above must not be used after this call.
        FinishJob(index, completed);
        RequestImmediate();
    } else {
        RequestRegular();
    }
    RefreshProgressBar();
    Changed.Raise(this);
    return true;
}

bool BioRootProcessor::TryAdvanceProcess(float progressionSeconds) {
    if (!(progressionSeconds > 0.0f) || !std::isfinite(progressionSeconds)) return false;
    const int index = FindAccelerableJob();
    if (index < 0) return false;
    return AdvanceJob(static_cast<std::size_t>(index), progressionSeconds);
}

bool BioRootProcessor::CanUseItem(Player::Interactor& interactor, const InventorySlot& selectedSlot) {
    return accelerationService_ != nullptr && accelerationService_->CanApply(this, &interactor, selectedSlot);
}

bool BioRootProcessor::TryUseItem(Player::Interactor& interactor, const InventorySlot& selectedSlot) {
    return accelerationService_ != nullptr && accelerationService_->TryApply(this, &interactor, selectedSlot);
}

// Spends one accelerator from the given slot on this line's job. The item is taken before the time
// is applied, so a refused advance has to give it back.
bool BioRootProcessor::TryApplyWorkbenchAccelerator(int processLineIndex, Inventory::Inventory* acceleratorInventory,
                                                    int acceleratorSlotIndex, Player::Interactor* interactor) {
    const int index = FindJobAtLine(processLineIndex);
    if (index < 0 || jobs_[static_cast<std::size_t>(index)].IsReadyToStore || acceleratorInventory == nullptr) return false;
    InventorySlot slot;
    if (!acceleratorInventory->TryGetSlot(acceleratorSlotIndex, slot)) return false;
    // The cast below is unchecked and depends on this exact type test.
    if (!IsExactly<ProcessAcceleratorItemConfig>(slot.Stack().Item())) return false;
    const auto* accelerator = static_cast<const ProcessAcceleratorItemConfig*>(slot.Stack().Item());
    if (!(accelerator->ReductionHours > 0.0f)) return false;
    const float cycle = gameClock_ != nullptr ? gameClock_->CycleDurationSeconds() : 0.0f;
    // The reverse of ToGameHours: 2 hours with a cycle of 1200 seconds give 2 * 1200 / 24 = 100
    // seconds. Without a clock this is 0, which AdvanceJob refuses, so the item is returned.
    const float seconds = accelerator->ReductionHours * cycle / 24.0f;
    // Kept for the refund, so the item goes back with the quality it had.
    const ItemQuality quality = slot.Stack().Quality();
    if (!acceleratorInventory->TryRemoveFromSlot(acceleratorSlotIndex, 1)) return false;
    if (!AdvanceJob(static_cast<std::size_t>(index), seconds)) {
        // The refund tries the slot it came from first and any other place only when that fails.
        acceleratorInventory->TryAddStackToSlot(acceleratorSlotIndex, ItemStack(accelerator, 1, quality)) ||
            acceleratorInventory->TryAdd(accelerator, 1, quality);
        return false;
    }
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::ProcessAcceleratedSignal{this, accelerator, interactor});
    // Asked for on top of the save AdvanceJob has already requested.
    RequestCheckpoint();
    Changed.Raise(this);
    return true;
}

// Takes the first job that can be accelerated, or else the first in the list. A running job
// finishes whatever time is left, a ready world job tries the chest again, and a ready workbench
// job stays as it is. True says that there was a job, not that its outputs were delivered.
bool BioRootProcessor::TryCompleteProcess() {
    if (jobs_.empty()) return false;
    int index = FindAccelerableJob();
    if (index < 0) index = 0;
    const auto at = static_cast<std::size_t>(index);
    if (!jobs_[at].IsReadyToStore) {
        bool completed = false;
        FinishJob(at, completed);
    } else if (!jobs_[at].CollectInWorkbench) {
        TryStoreReady(at);
    }
    RequestImmediate();
    RefreshProgressBar();
    Changed.Raise(this);
    return true;
}

// The whole list is checked for room before any of it is added; on a refusal the job keeps its
// outputs and its line. Erasing the job is what frees the line for the next start.
bool BioRootProcessor::TryCollectWorkbenchOutputs(int processLineIndex, Inventory::Inventory* targetInventory) {
    const int index = FindJobAtLine(processLineIndex);
    if (index < 0 || targetInventory == nullptr) return false;
    ProcessingJob& job = jobs_[static_cast<std::size_t>(index)];
    if (!job.IsReadyToStore || !job.CollectInWorkbench) return false;
    if (!job.PendingOutputs.empty()) {
        if (!targetInventory->CanAddStacks(job.PendingOutputs) || !targetInventory->TryAddStacks(job.PendingOutputs))
            return false;
    }
    jobs_.erase(jobs_.begin() + index);
    if (signalBus_ != nullptr) signalBus_->Publish(GameSignals::BioRootOutputCollectedSignal{outputStorage_.GetLive()});
    RequestImmediate();
    RefreshProgressBar();
    Changed.Raise(this);
    return true;
}

bool BioRootProcessor::TryUnlockProcessLine(int processLineIndex, int price, Shop::WalletService* wallet) {
    // Only the next closed line can be bought: with a capacity of 2 that is index 2, and buying it
    // makes the capacity 3. This keeps the open lines free of gaps.
    if (wallet == nullptr || price < 0 || processLineIndex != ProcessingCapacity) return false;
    // The capacity grows only after the payment succeeded. A price of 0 goes through the wallet as
    // well.
    if (!wallet->TrySpend(price)) return false;
    ++ProcessingCapacity;
    RequestImmediate();
    RefreshProgressBar();
    Changed.Raise(this);
    return true;
}

// Adds just the stacks the builder reports as missing from the target. The target is the first
// ready workbench job in the list, or the chest when there is none.
void BioRootProcessor::EnsureBonusOutputs(const Outputs* outputs) {
    if (outputs == nullptr || outputStackBuilder_ == nullptr) return;
    const BioRootOutputStackBuilder::Outputs list(*outputs);
    for (ProcessingJob& job : jobs_) {
        if (!job.IsReadyToStore || !job.CollectInWorkbench) continue;
        const auto missing = outputStackBuilder_->GetMissingStacks(list, job.PendingOutputs);
        // A ready job that lacks nothing ends the call, and the chest is not looked at.
        if (missing.empty()) return;
        job.PendingOutputs.insert(job.PendingOutputs.end(), missing.begin(), missing.end());
        RequestImmediate();
        Changed.Raise(this);
        return;
    }
    BioRootOutputStorage* storage = ResolveOutputStorage();
    if (storage == nullptr) return;
    const auto missing = outputStackBuilder_->GetMissingStacks(list, storage->Inventory());
    if (missing.empty() || !storage->CanStoreStacks(missing) || !storage->TryStoreStacks(missing)) return;
    RequestImmediate();
    RefreshProgressBar();
}

// Picks its target as EnsureBonusOutputs does but never compares with what is already there, so
// each call rolls and adds anew. A chest that cannot hold all the stacks gets none.
void BioRootProcessor::SpawnBonusOutputs(const Outputs* outputs) {
    if (outputs == nullptr || outputStackBuilder_ == nullptr) return;
    const auto stacks = outputStackBuilder_->Roll(BioRootOutputStackBuilder::Outputs(*outputs), std::nullopt);
    if (stacks.empty()) return;
    for (ProcessingJob& job : jobs_) {
        if (!job.IsReadyToStore || !job.CollectInWorkbench) continue;
        job.PendingOutputs.insert(job.PendingOutputs.end(), stacks.begin(), stacks.end());
        RequestImmediate();
        Changed.Raise(this);
        return;
    }
    BioRootOutputStorage* storage = ResolveOutputStorage();
    if (storage == nullptr || !storage->CanStoreStacks(stacks) || !storage->TryStoreStacks(stacks)) return;
    RequestImmediate();
    RefreshProgressBar();
}

// ---- saving ----

BioRootSaveData BioRootProcessor::CaptureSave(const std::string& objectId) const {
    BioRootSaveData data;
    data.ObjectId = objectId;
    data.ProcessingCapacity = std::max(1, ProcessingCapacity);
    // Makes the list present even with no jobs, because RestoreSave treats an absent list as no
    // job data and returns early.
    data.ProcessingJobs.emplace();
    for (const ProcessingJob& job : jobs_) {
        BioRootProcessingJobSaveData saved;
        saved.ProcessLineIndex = job.ProcessLineIndex;
        saved.CollectInWorkbench = job.CollectInWorkbench;
        saved.MaterialItemId = job.MaterialItemId;
        saved.InputAmount = job.InputAmount;
        saved.Duration = std::max(MinimumDuration, job.Duration);
        // The save holds a job's time within its length, as the validator asks.
        saved.RemainingTime = std::clamp(job.RemainingTime, 0.0f, saved.Duration);
        saved.IsReadyToStore = job.IsReadyToStore;
        saved.PendingOutputs.emplace();
        for (std::size_t i = 0; i < job.PendingOutputs.size(); ++i) {
            const ItemStack& stack = job.PendingOutputs[i];
            if (stack.IsEmpty()) continue;
            // The slot number is the stack's position in the list, so skipped empty stacks leave
            // gaps. RestoreSave does not read it and packs the stacks together.
            saved.PendingOutputs->push_back(InventorySlotSaveData{static_cast<int>(i), stack.Item()->RuntimeId(),
                                                                  stack.Amount(), static_cast<int>(stack.Quality())});
        }
        data.ProcessingJobs->push_back(std::move(saved));
    }
    // Reads the chest found earlier, since a const method cannot resolve it. With none, an empty
    // inventory is saved.
    const BioRootOutputStorage* storage = outputStorage_.GetLive();
    data.OutputStorage = storage != nullptr ? storage->CaptureSave() : Infrastructure::Services::PlayerSaves::InventorySaveData{};
    return data;
}

// Replaces the jobs and the chest's contents. With no save data the jobs are cleared and the chest
// is told to restore from null.
void BioRootProcessor::RestoreSave(const BioRootSaveData* saveData, const MaterialResolver& materialResolver,
                                   const Inventory::InventorySaveMapper::ItemResolver& itemResolver) {
    BioRootOutputStorage* storage = ResolveOutputStorage();
    // Set before the jobs are read, because the job limit and the line checks below depend on it.
    // A saved capacity of 0 or less keeps the present one.
    if (saveData != nullptr && saveData->ProcessingCapacity > 0) ProcessingCapacity = saveData->ProcessingCapacity;
    if (storage != nullptr) storage->RestoreSave(saveData != nullptr && saveData->OutputStorage ? &*saveData->OutputStorage : nullptr, itemResolver);
    jobs_.clear();
    if (saveData == nullptr || !saveData->ProcessingJobs) {
        RefreshProgressBar();
        return;
    }
    const bool workbench = IsWorkbenchMode();
    const std::string machineName = GetGameObject().Name();
    for (const auto& entry : *saveData->ProcessingJobs) {
        if (static_cast<int>(jobs_.size()) >= ProcessingCapacity) break;
        if (!entry) continue;
        const BioRootProcessingJobSaveData& saved = *entry;
        const MaterialConfig* material = nullptr;
        if (saved.MaterialItemId && !saved.MaterialItemId->empty() && materialResolver)
            material = materialResolver(*saved.MaterialItemId);
        if (material == nullptr) {
            Engine::Log::Warning("BioRootProcessor '" + machineName + "': dropped a saved job whose material '" +
                                 saved.MaterialItemId.value_or("") + "' does not resolve.");
            continue;
        }
        int line = saved.ProcessLineIndex;
        if (!IsProcessLineUnlocked(line) || HasProcessAtLine(line)) line = FindFreeLine();
        if (line < 0) continue;
        ProcessingJob job;
        job.ProcessLineIndex = line;
        // With a usable window every job becomes a workbench job, including those saved as world
        // jobs, so their outputs are collected there and not sent to the chest.
        job.CollectInWorkbench = saved.CollectInWorkbench || workbench;
        job.Material = material;
        job.MaterialItemId = material->RuntimeId();
        job.IsReadyToStore = saved.IsReadyToStore;
        job.InputAmount = std::max(1, saved.InputAmount);
        job.Duration = std::isfinite(saved.Duration) ? std::max(MinimumDuration, saved.Duration) : MinimumDuration;
        // A time that is not finite becomes 0, so an unfinished job completes on the next advance
        // that carries time.
        job.RemainingTime = std::isfinite(saved.RemainingTime) ? std::max(0.0f, saved.RemainingTime) : 0.0f;
        if (saved.PendingOutputs) {
            for (const auto& slot : *saved.PendingOutputs) {
                // A bad entry is skipped by itself; the job and its other outputs are still
                // restored.
                if (!slot || !slot->ItemId || slot->Amount <= 0 || !itemResolver) continue;
                const Config::Inventory::Item::InventoryItemConfig* item = itemResolver(*slot->ItemId);
                if (item == nullptr) continue;
                // Clamped so the cast below cannot give a quality beyond Epic or below zero.
                const int quality = std::clamp(slot->Quality, 0, static_cast<int>(ItemQuality::Epic));
                job.PendingOutputs.emplace_back(item, slot->Amount, static_cast<ItemQuality>(quality));
            }
        }
        jobs_.push_back(std::move(job));
    }
    RefreshProgressBar();
    Changed.Raise(this);
}

// ---- world progress bar ----

void BioRootProcessor::SetUpProgressBar() {
    // When no size comes back, the width stays as it was and ShowProgress measures the fill on
    // first use.
    if (const auto size = UI::WorldSpace::PinFillToLeftEdge(ProgressBack, ProgressFill)) {
        progressBarWidth_ = size->x;
        progressBarHeight_ = size->y;
    }
}

void BioRootProcessor::RefreshProgressBar() {
    // A living window object hides the bar even while the window cannot open, so this test is
    // wider than IsWorkbenchMode.
    if (workbenchObject_.GetLive() != nullptr) {
        if (lastProgressVisible_) HideProgress();
        return;
    }
    if (!CanAccelerateProcess()) {
        if (lastProgressVisible_) HideProgress();
        return;
    }
    const float progress = GetProcessingProgress();
    // Compared with the value last drawn, not last computed, so small steps add up until they pass
    // the threshold and are drawn.
    if (lastProgressVisible_ && std::abs(progress - lastProgressValue_) < HiddenRefreshThreshold) return;
    ShowProgress(progress);
}

void BioRootProcessor::ShowProgress(float progress) {
    const auto setActive = [](Engine::GameObject* object, bool active) {
        if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
    };
    setActive(ProgressRoot, true);
    if (ProgressBack != nullptr) setActive(&ProgressBack->GetGameObject(), true);
    if (ProgressFill != nullptr) {
        setActive(&ProgressFill->GetGameObject(), true);
        // Measured only while no width is known, because the code below overwrites the size: a bar
        // of 200 at progress 0.5 becomes 100 wide, and measuring it again would take 100 for the
        // full width.
        if (progressBarWidth_ <= 0.0f) {
            const glm::vec2 size = ProgressFill->GetRectTransform().SizeDelta();
            progressBarWidth_ = std::abs(size.x);
            progressBarHeight_ = std::abs(size.y);
        }
        ProgressFill->SetFillAmount(progress);
        ProgressFill->GetRectTransform().SetSizeDelta({progress * progressBarWidth_, progressBarHeight_});
    }
    lastProgressVisible_ = true;
    lastProgressValue_ = progress;
}

void BioRootProcessor::HideProgress() {
    const auto setActive = [](Engine::GameObject* object, bool active) {
        if (object != nullptr && object->ActiveSelf() != active) object->SetActive(active);
    };
    setActive(ProgressRoot, false);
    if (ProgressBack != nullptr) setActive(&ProgressBack->GetGameObject(), false);
    if (ProgressFill != nullptr) {
        ProgressFill->SetFillAmount(0.0f);
        setActive(&ProgressFill->GetGameObject(), false);
    }
    // Clearing the visible flag makes the next refresh that wants the bar draw it, however small
    // the progress.
    lastProgressVisible_ = false;
    lastProgressValue_ = 0.0f;
}

} // namespace Runtime::Bioroot
