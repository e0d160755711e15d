#pragma once
#include <memory>
#include <vector>

#include "Config/Inventory/Item/BioRootMaterialOutput.h"
#include "Engine/Core/Event.h"
#include "Engine/Scene/Behaviour.h"
#include "Engine/Scene/Object.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"

namespace Config::Inventory::Item { class BioRootMaterialItemConfig; }
namespace Infrastructure::Services::GameSignals { class IGameSignalBus; }
namespace Infrastructure::Services::Quests { class QuestController; }

namespace Runtime::Quests {

// Counts a bioroot machine starting on a material toward its step and, while BonusStep is
// current, tops up a finished batch of that material to at least BonusOutputs.
class QuestBioRootProcessTracker : public Engine::Behaviour {
public:
    // Set by the scene builder.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> Step;
    int ProgressAmount = 1;
    bool OnlyWhenStepActive = true;
    bool CompleteOnce = true;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> BonusStep;
    // None counts every material.
    std::shared_ptr<const Config::Inventory::Item::BioRootMaterialItemConfig> RequiredMaterial;
    std::vector<Config::Inventory::Item::BioRootMaterialOutput> BonusOutputs;

    void Construct(Infrastructure::Services::Quests::QuestController* questController,
                   Infrastructure::Services::GameSignals::IGameSignalBus* signalBus);

    bool HasCompleted() const { return hasCompleted_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool Matches(const Config::Inventory::Item::BioRootMaterialItemConfig* material) const;

    Engine::WeakRef<Infrastructure::Services::Quests::QuestController> questController_;
    Infrastructure::Services::GameSignals::IGameSignalBus* signalBus_ = nullptr;
    Engine::Subscription started_;
    Engine::Subscription processed_;
    bool hasCompleted_ = false;
};

} // namespace Runtime::Quests
