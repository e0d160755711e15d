/*
 * Turns item-added signals into progress on a quest step, in proportion to the amount added. The
 * handler filters by inventory, item and step before it calls the controller. The subscription
 * needs the bus from Construct and lasts from OnEnable to OnDisable.
 */
#include "Runtime/Quests/QuestItemCollectTracker.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "Engine/Core/Log.h"
#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/GameSignals/InventoryItemAddedSignal.h"
#include "Runtime/Inventory/Inventory.h"

namespace Runtime::Quests {

using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepState;

void QuestItemCollectTracker::Construct(QuestController* questController, Inventory::Inventory* playerInventory,
                                        Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    questController_ = questController;
    PlayerInventory = playerInventory;
    signalBus_ = signalBus;
}

void QuestItemCollectTracker::Awake() {
    ProgressPerItem = std::max(1, ProgressPerItem);
    if (!RequiredItem) Engine::Log::Error("QuestItemCollectTracker " + Describe() + " has no required item; it counts nothing.");
}

// Multiplies in 64 bits because the product can exceed an int: 3 per item and 5 items give 15,
// while 100000 and 100000 give 10000000000, which is clamped to 2147483647.
int QuestItemCollectTracker::ProgressFor(int progressPerItem, int amount) {
    const std::int64_t product = static_cast<std::int64_t>(progressPerItem) * amount;
    return static_cast<int>(std::clamp<std::int64_t>(product, std::numeric_limits<int>::min(),
                                                      std::numeric_limits<int>::max()));
}

void QuestItemCollectTracker::OnEnable() {
    if (!signalBus_) return;
    added_ = signalBus_->Subscribe<GameSignals::InventoryItemAddedSignal>(
        [this](const GameSignals::InventoryItemAddedSignal& signal) {
            // With a player inventory set, additions to other inventories are ignored; with none
            // set, this test lets additions to any inventory through.
            if (Inventory::Inventory* player = PlayerInventory.Get(); player && signal.Inventory != player) return;
            QuestController* controller = questController_.GetLive();
            // Amounts below 1 stop here, so together with the minimum set in Awake the progress
            // passed on is positive.
            if (signal.Amount < 1 || !signal.Item || !controller || !Quest || !Step) return;
            if (RequiredItem.get() != signal.Item || (CompleteOnce && hasCompleted_)) return;
            if (OnlyWhenStepActive && !controller->IsCurrentStep(Quest.get(), Step.get())) return;
            if (!controller->AddStepProgress(Quest.get(), Step.get(), ProgressFor(ProgressPerItem, signal.Amount))) return;
            // The state is read after the progress is added, so with CompleteOnce the pickup that
            // completes the step is the last one to count.
            if (CompleteOnce && controller->GetState(Quest.get(), Step.get()) == QuestStepState::Completed)
                hasCompleted_ = true;
        });
}

void QuestItemCollectTracker::OnDisable() { added_.Reset(); }

} // namespace Runtime::Quests
