#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests { class QuestController; }

namespace Runtime::Quests {

// Adds ProgressAmount to its step each time the player empties a bioroot machine's output
// store while the step is current; every collection counts.
class QuestBioRootOutputCollectTracker : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;
    // Kept at 1 or more when the tracker loads: a negative amount would take progress away.
    int ProgressAmount = 1;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::Subscription collected_;
};

} // namespace Runtime::Quests
