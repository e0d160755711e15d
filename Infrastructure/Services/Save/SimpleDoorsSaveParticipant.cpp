/*
 * Gives the shared section helpers the live doors, the id resolver and one small function per
 * direction, so each door writes and reads its own record.
 */
#include "Infrastructure/Services/Save/SimpleDoorsSaveParticipant.h"

#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Runtime/Door/SimpleDoor.h"
#include "Runtime/Door/SimpleDoorsService.h"

namespace Infrastructure::Services::Save {

using Runtime::Doors::SimpleDoor;

void SimpleDoorsSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    // IsReady looks at the doors alone, so the resolver has to be tested here too.
    if (doors_ == nullptr || identities_ == nullptr) return;
    CaptureIdentified(saveData.SimpleDoors, doors_->Doors(), *identities_,
                      [](const SimpleDoor& door, const std::string& id) { return door.CaptureSave(id); });
}

void SimpleDoorsSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    // Without either dependency the doors keep their present state.
    if (doors_ == nullptr || identities_ == nullptr) return;
    RestoreIdentified(saveData.SimpleDoors, doors_->Doors(), *identities_,
                      [](SimpleDoor& door, const PlayerSaves::SimpleDoorSaveData& record) { door.RestoreSave(&record); });
}

} // namespace Infrastructure::Services::Save
