/*
 * Turns output-collected signals into progress on one quest step. Construct has to supply the
 * signal bus before OnEnable, which otherwise subscribes to nothing; the subscription then lasts
 * until OnDisable resets it.
 */
#include "Runtime/Quests/QuestBioRootOutputCollectTracker.h"

#include <algorithm>

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/GameSignals/BioRootOutputCollectedSignal.h"

namespace Runtime::Quests {

using Infrastructure::Services::Quests::QuestController;

void QuestBioRootOutputCollectTracker::Construct(QuestController* questController,
                                                 Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    questController_ = questController;
    signalBus_ = signalBus;
}

void QuestBioRootOutputCollectTracker::Awake() { ProgressAmount = std::max(1, ProgressAmount); }

void QuestBioRootOutputCollectTracker::OnEnable() {
    if (!signalBus_) return;
    collected_ = signalBus_->Subscribe<GameSignals::BioRootOutputCollectedSignal>(
        [this](const GameSignals::BioRootOutputCollectedSignal& signal) {
            // Fetched afresh from the weak reference for each signal, so a null controller just
            // skips that signal.
            QuestController* controller = questController_.GetLive();
            if (!signal.Storage || !controller || !Quest || !Step) return;
            // A collection made while another step is current is dropped, not stored for later.
            if (!controller->IsCurrentStep(Quest.get(), Step.get())) return;
            controller->AddStepProgress(Quest.get(), Step.get(), ProgressAmount);
        });
}

void QuestBioRootOutputCollectTracker::OnDisable() { collected_.Reset(); }

} // namespace Runtime::Quests
