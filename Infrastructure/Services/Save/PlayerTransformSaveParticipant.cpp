/*
 * Saves the player's pose and restores it only when it lies within fixed bounds. A rejected pose
 * is logged and the scene's own start stays in effect.
 */
#include "Infrastructure/Services/Save/PlayerTransformSaveParticipant.h"

#include <sstream>

#include "Engine/Core/Log.h"
#include "Runtime/Player/PlayerSaveTarget.h"

namespace Infrastructure::Services::Save {

void PlayerTransformSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (saveTarget_ == nullptr) return;
    saveData.Player = saveTarget_->CaptureSave();
}

void PlayerTransformSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    // A record can exist without a pose; HasTransform guards against reading its Position as one.
    if (saveTarget_ == nullptr || !saveData.Player || !saveData.Player->HasTransform) return;
    const auto& at = saveData.Player->Position;
    // The limits are inclusive: x = 160 is accepted, 160.5 is not. A NaN coordinate fails its
    // comparisons and is rejected too.
    const bool inside = at.X >= MinX && at.X <= MaxX && at.Y >= MinY && at.Y <= MaxY && at.Z >= MinZ && at.Z <= MaxZ;
    if (!inside) {
        std::ostringstream text;
        text << "Save: Player.Position (" << at.X << ", " << at.Y << ", " << at.Z << ") lies outside the garden (x "
             << MinX << ".." << MaxX << ", y " << MinY << ".." << MaxY << ", z " << MinZ << ".." << MaxZ
             << "); the player starts at the start.";
        Engine::Log::Warning(text.str());
        return;
    }
    saveTarget_->RestoreSave(&*saveData.Player);
}

} // namespace Infrastructure::Services::Save
