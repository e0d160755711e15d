#pragma once
#include <memory>

#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Config::Inventory::Item { class InventoryItemConfig; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests { class QuestController; }
namespace Runtime::Inventory { class Inventory; }

namespace Runtime::Quests {

// Counts ProgressPerItem for every unit of RequiredItem added to the player's inventory
// (to any inventory when none was injected).
class QuestItemCollectTracker : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;
    int ProgressPerItem = 1;
    bool OnlyWhenStepActive = true;
    bool CompleteOnce = true;
    // Required: without one the tracker counts nothing (an error says so when it loads).
    std::shared_ptr<const Config::Inventory::Item::InventoryItemConfig> RequiredItem;
    // Set by injection.
    Engine::WeakRef<Inventory::Inventory> PlayerInventory;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Inventory::Inventory* playerInventory,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    bool HasCompleted() const { return hasCompleted_; }
    // ProgressPerItem times the amount, held at the largest int instead of wrapping.
    static int ProgressFor(int progressPerItem, int amount);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::Subscription added_;
    bool hasCompleted_ = false;
};

} // namespace Runtime::Quests
