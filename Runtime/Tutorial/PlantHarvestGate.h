#pragma once
#include <memory>

#include "Engine/Scene/Behaviour.h"
#include "Infrastructure/Services/Quests/QuestConfig.h"
#include "Runtime/Plants/Growing/IPlantHarvestGate.h"

namespace Infrastructure::Services::Quests { class QuestController; }

namespace Runtime::Tutorial {

// On a first-day pot: its ripe plant stays in the pot until the note has been read.
class PlantHarvestGate final : public Engine::Behaviour, public Plants::Growing::IPlantHarvestGate {
public:
    // Set by the scene builder: the day-one quest and its read-note step.
    std::shared_ptr<const Infrastructure::Services::Quests::QuestConfig> Quest;
    std::shared_ptr<const Infrastructure::Services::Quests::QuestStepConfig> ReadNoteStep;

    void Construct(Infrastructure::Services::Quests::QuestController* quests) { quests_ = quests; }

    // Only once the read-note step is completed; never without the quest, step or controller.
    bool CanHarvest() const override;

private:
    Infrastructure::Services::Quests::QuestController* quests_ = nullptr;
};

} // namespace Runtime::Tutorial
