#include "Infrastructure/Services/Save/PlayerTransformSaveParticipant.h"

#include "Runtime/Player/PlayerSaveTarget.h"

namespace Infrastructure::Services::Save {

void PlayerTransformSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (saveTarget_ == nullptr) return;
    saveData.Player = saveTarget_->CaptureSave();
}

void PlayerTransformSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (saveTarget_ == nullptr || !saveData.Player || !saveData.Player->HasTransform) return;
    saveTarget_->RestoreSave(&*saveData.Player);
}

} // namespace Infrastructure::Services::Save
