#pragma once
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Infrastructure::Services::Quests {

class QuestController;

// Adds progress to one step: from a trigger volume the player walks into, or from
// events the scene builder wires to its public operations.
class QuestStepTrigger : public Engine::Behaviour {
public:
    // Set by the scene builder; Construct replaces it with the scene's controller.
    Engine::WeakRef<Quests::QuestController> QuestController;
    std::shared_ptr<const QuestConfig> Quest;
    std::shared_ptr<const QuestStepConfig> Step;
    // Clamped to at least 1 where it is used, as the editor keeps it.
    int ProgressAmount = 1;
    bool CompleteOnTriggerEnter = false;
    std::string RequiredTag = "Player";

    void Construct(Quests::QuestController* questController);

    // Every call adds again; only trigger contact is counted once per scene load.
    void AddProgress();
    void SetProgress(int progress);
    void OnTriggerEnter(Engine::Collider& other) override;

    bool HasTriggered() const { return hasTriggered_; }
    // No tag asked for, or the collider's object or the root of its hierarchy carries it.
    bool IsAllowed(const Engine::Collider* other) const;

private:
    bool hasTriggered_ = false;
};

} // namespace Infrastructure::Services::Quests
