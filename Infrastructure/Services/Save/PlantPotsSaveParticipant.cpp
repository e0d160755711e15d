/*
 * Saves and restores pots through the shared id-matching helpers, with no item catalog: each pot
 * gets its whole record and nothing else.
 */
#include "Infrastructure/Services/Save/PlantPotsSaveParticipant.h"

#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Runtime/Plants/Growing/PlantPot.h"
#include "Runtime/Plants/Growing/PlantPotsService.h"

namespace Infrastructure::Services::Save {

using Runtime::Plants::Growing::PlantPot;

void PlantPotsSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (pots_ == nullptr || identities_ == nullptr) return;
    // The helper empties the section first and skips null pots and those without an id, so records
    // follow service order with gaps closed.
    CaptureIdentified(saveData.PlantPots, pots_->PlantPots(), *identities_,
                      [](const PlantPot& pot, const std::string& id) { return pot.CaptureSave(id); });
}

void PlantPotsSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (pots_ == nullptr || identities_ == nullptr) return;
    RestoreIdentified(saveData.PlantPots, pots_->PlantPots(), *identities_,
                      [](PlantPot& pot, const PlayerSaves::PlantPotSaveData& record) { pot.RestoreSave(&record); });
}

} // namespace Infrastructure::Services::Save
