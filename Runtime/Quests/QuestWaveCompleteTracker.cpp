/*
 * Turns wave-completed signals into progress on one quest step. Construct supplies the controller,
 * spawner and bus, Awake brings the configured numbers into range, and OnEnable subscribes a
 * handler that filters each signal before it adds progress. OnDisable ends the subscription.
 * Construct has to run before OnEnable, because without a bus nothing is subscribed.
 */
#include "Runtime/Quests/QuestWaveCompleteTracker.h"

#include <algorithm>

#include "Infrastructure/Services/GameSignals/IGameSignalBus.h"
#include "Infrastructure/Services/Quests/QuestController.h"
#include "Runtime/Enemy/Spawning/EnemySpawner.h"
#include "Runtime/GameSignals/WaveCompletedSignal.h"

namespace Runtime::Quests {

using Infrastructure::Services::Quests::QuestController;
using Infrastructure::Services::Quests::QuestStepState;

void QuestWaveCompleteTracker::Construct(QuestController* questController, Enemy::Spawning::EnemySpawner* enemySpawner,
                                         Infrastructure::Services::GameSignals::IGameSignalBus* signalBus) {
    questController_ = questController;
    EnemySpawner = enemySpawner;
    signalBus_ = signalBus;
}

void QuestWaveCompleteTracker::Awake() {
    // A configured 0 or -5 becomes 1, so a counted wave never adds zero or negative progress.
    ProgressAmount = std::max(1, ProgressAmount);
    RequiredWaveIndex = std::max(-1, RequiredWaveIndex);
}

void QuestWaveCompleteTracker::OnEnable() {
    if (!signalBus_) return;
    completed_ = signalBus_->Subscribe<GameSignals::WaveCompletedSignal>([this](const GameSignals::WaveCompletedSignal& signal) {
        if (const auto* spawner = EnemySpawner.Get(); spawner && signal.Spawner != spawner) return;
        QuestController* controller = questController_.GetLive();
        if (!controller || !Quest || !Step) return;
        if (RequiredWave && RequiredWave.get() != signal.Wave) return;
        if (RequiredWaveIndex >= 0 && RequiredWaveIndex != signal.WaveIndex) return;
        if (CompleteOnce && hasCompleted_) return;
        if (OnlyWhenStepActive && !controller->IsCurrentStep(Quest.get(), Step.get())) return;
        if (!controller->AddStepProgress(Quest.get(), Step.get(), ProgressAmount)) return;
        // Latches only once the step itself reports Completed, not on the first counted wave: a
        // step that needs three waves still receives the second and third.
        if (CompleteOnce && controller->GetState(Quest.get(), Step.get()) == QuestStepState::Completed) hasCompleted_ = true;
    });
}

void QuestWaveCompleteTracker::OnDisable() { completed_.Reset(); }

} // namespace Runtime::Quests
