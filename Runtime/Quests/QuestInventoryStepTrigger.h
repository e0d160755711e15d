#pragma once
#include <memory>
#include <string>

#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Engine { class Collider; }
namespace Infrastructure::Services::Quests { class QuestController; }

namespace Runtime::Quests {

// Counts toward its step when the player walks into its trigger volume carrying at least
// RequiredAmount of RequiredItem. With CompleteOnce it counts once, step completed or not.
class QuestInventoryStepTrigger : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;
    int ProgressAmount = 1;
    bool OnlyWhenStepActive = true;
    bool CompleteOnce = true;
    // Required: without one the trigger counts nothing (an error says so when it loads).
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> RequiredItem;
    int RequiredAmount = 1;
    // Of the entering collider or of its root; blank lets any collider in.
    std::string RequiredTag = "Player";

    void Construct(Infrastructure::Services::Quests::QuestController* questController);

    bool HasTriggered() const { return hasTriggered_; }
    bool IsAllowed(const Engine::Collider* other) const;

    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    bool hasTriggered_ = false;
};

} // namespace Runtime::Quests
