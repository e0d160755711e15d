#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests { class QuestController; }
namespace Runtime::Enemy::Spawning {
class EnemySpawner;
class EnemyWaveConfig;
} // namespace Runtime::Enemy::Spawning

namespace Runtime::Quests {

// Counts a completed zombie wave of its spawner toward its step, optionally only one wave
// asset or one wave index.
class QuestWaveCompleteTracker : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;
    int ProgressAmount = 1;
    bool OnlyWhenStepActive = true;
    bool CompleteOnce = true;
    // None counts every wave.
    std::shared_ptr<const Enemy::Spawning::EnemyWaveConfig> RequiredWave;
    // 0-based; a negative index counts every wave.
    int RequiredWaveIndex = -1;
    // Set by injection; none counts every spawner's waves.
    Engine::WeakRef<Enemy::Spawning::EnemySpawner> EnemySpawner;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Enemy::Spawning::EnemySpawner* enemySpawner,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    bool HasCompleted() const { return hasCompleted_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::Subscription completed_;
    bool hasCompleted_ = false;
};

} // namespace Runtime::Quests
