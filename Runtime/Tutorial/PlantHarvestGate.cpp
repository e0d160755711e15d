/*
 * Asks the quest controller anew on each call, so harvesting opens as soon as the step's state
 * reads Completed.
 */
#include "Runtime/Tutorial/PlantHarvestGate.h"

#include "Infrastructure/Services/Quests/QuestController.h"

namespace Runtime::Tutorial {

bool PlantHarvestGate::CanHarvest() const {
    if (quests_ == nullptr || !Quest || !ReadNoteStep) return false;
    return quests_->GetState(Quest.get(), ReadNoteStep.get()) == Infrastructure::Services::Quests::QuestStepState::Completed;
}

} // namespace Runtime::Tutorial
