/*
 * Saves and restores mowers matched by the Id they carry themselves, so no identity resolver is
 * involved. Capture rebuilds the list in service order, and restore searches it once per mower.
 */
#include "Infrastructure/Services/Save/GrassCuttersSaveParticipant.h"

#include "Infrastructure/Services/PlayerSaves/SaveText.h"
#include "Infrastructure/Services/Save/IdentifiedSection.h"
#include "Runtime/GrassCutters/GrassCutter.h"
#include "Runtime/GrassCutters/GrassCuttersService.h"

namespace Infrastructure::Services::Save {

void GrassCuttersSaveParticipant::CaptureState(PlayerSaves::PlayerSaveData& saveData) {
    if (cutters_ == nullptr) return;
    if (!saveData.GrassCutters) saveData.GrassCutters.emplace();
    // Without this, capturing twice into one tree would list each mower twice.
    saveData.GrassCutters->clear();
    for (const auto* cutter : cutters_->GrassCutters()) {
        if (cutter == nullptr || PlayerSaves::IsBlankText(cutter->Id)) continue;
        saveData.GrassCutters->emplace_back(cutter->CaptureSave());
    }
}

void GrassCuttersSaveParticipant::RestoreState(PlayerSaves::PlayerSaveData& saveData) {
    if (cutters_ == nullptr || !saveData.GrassCutters) return;
    for (auto* cutter : cutters_->GrassCutters()) {
        if (cutter == nullptr || PlayerSaves::IsBlankText(cutter->Id)) continue;
        // A mower without a record keeps its scene state; with duplicate records the first one
        // wins.
        if (const auto* record = FindFirstRecord(saveData.GrassCutters, cutter->Id)) cutter->RestoreSave(record);
    }
}

} // namespace Infrastructure::Services::Save
