/*
 * Copies the workbench's state into the SeedBreeding section and hands it back from there; without
 * a workbench, neither direction touches anything.
 */
#include "Infrastructure/Services/Save/SeedBreedingSaveParticipant.h"

#include "Runtime/SeedBreeding/SeedBreedingWorkbench.h"

namespace Infrastructure::Services::Save {

void SeedBreedingSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (workbench_ == nullptr) return;
    saveData.SeedBreeding = workbench_->CaptureSave();
}

void SeedBreedingSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    // A save without the section leaves the workbench as it is.
    if (workbench_ == nullptr || !saveData.SeedBreeding) return;
    workbench_->RestoreSave(&*saveData.SeedBreeding);
}

} // namespace Infrastructure::Services::Save
