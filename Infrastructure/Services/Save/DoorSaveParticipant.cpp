/*
 * Copies the door's saved state to and from its single optional section, with no id lookup.
 */
#include "Infrastructure/Services/Save/DoorSaveParticipant.h"

#include "Runtime/Door/Door.h"

namespace Infrastructure::Services::Save {

void DoorSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (door_ == nullptr) return;
    saveData.MainDoor = door_->CaptureSave();
}

void DoorSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (door_ == nullptr) return;
    // A missing section reaches the door as null rather than being skipped here.
    door_->RestoreSave(saveData.MainDoor ? &*saveData.MainDoor : nullptr);
}

} // namespace Infrastructure::Services::Save
