/*
 * Listens for two bioroot signals: a started process adds progress to Step, and a processed batch
 * may receive bonus outputs while BonusStep is current. Both handlers share the material filter
 * and need Quest and Step set, but CompleteOnce and OnlyWhenStepActive affect the first one only.
 * Construct has to supply the bus before OnEnable, and OnDisable ends both subscriptions.
 */
#include "Runtime/Quests/QuestBioRootProcessTracker.h"

#include <algorithm>

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Bioroot/BioRootProcessor.h"
#include "Runtime/GameSignals/BioRootProcessedSignal.h"
#include "Runtime/GameSignals/BioRootProcessingStartedSignal.h"

namespace Runtime::Quests {

using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepState;

void QuestBioRootProcessTracker::Construct(QuestController* questController,
                                           Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    questController_ = questController;
    signalBus_ = signalBus;
}

void QuestBioRootProcessTracker::Awake() {
    ProgressAmount = std::max(1, ProgressAmount);
    for (auto& output : BonusOutputs) {
        if (output.Item) output.Normalize();
    }
}

// Compares addresses, so a signal has to carry the very config object set as RequiredMaterial, not
// one with equal contents.
bool QuestBioRootProcessTracker::Matches(const Config::Inventory::Item::BioRootMaterialItemConfig* material) const {
    return !RequiredMaterial || RequiredMaterial.get() == material;
}

void QuestBioRootProcessTracker::OnEnable() {
    if (!signalBus_) return;
    started_ = signalBus_->Subscribe<GameSignals::BioRootProcessingStartedSignal>(
        [this](const GameSignals::BioRootProcessingStartedSignal& signal) {
            QuestController* controller = questController_.GetLive();
            if (!controller || !Quest || !Step || !Matches(signal.Material)) return;
            if (CompleteOnce && hasCompleted_) return;
            if (OnlyWhenStepActive && !controller->IsCurrentStep(Quest.get(), Step.get())) return;
            if (!controller->AddStepProgress(Quest.get(), Step.get(), ProgressAmount)) return;
            // The flag follows completion of the step, not the first count: if a step needs 3 and
            // each start adds 1, the first two starts leave it false and the third sets it.
            if (CompleteOnce && controller->GetState(Quest.get(), Step.get()) == QuestStepState::Completed)
                hasCompleted_ = true;
        });
    processed_ = signalBus_->Subscribe<GameSignals::BioRootProcessedSignal>(
        [this](const GameSignals::BioRootProcessedSignal& signal) {
            QuestController* controller = questController_.GetLive();
            if (!controller || !Quest || !Step || !BonusStep || !Matches(signal.Material)) return;
            // With no output that can spawn, an empty list included, the processor is not called
            // at all.
            const bool anyOutput = std::any_of(BonusOutputs.begin(), BonusOutputs.end(),
                                               [](const auto& output) { return output.CanSpawn(); });
            if (!anyOutput || !controller->IsCurrentStep(Quest.get(), BonusStep.get())) return;
            if (signal.Processor) signal.Processor->EnsureBonusOutputs(&BonusOutputs);
        });
}

void QuestBioRootProcessTracker::OnDisable() {
    started_.Reset();
    processed_.Reset();
}

} // namespace Runtime::Quests
