/*
 * Saved state of one processing job: its line, input, timing and the outputs still to be stored.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/InventorySlotSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct BioRootProcessingJobSaveData {
    int ProcessLineIndex = 0;
    bool CollectInWorkbench = false;
    NullableString MaterialItemId;
    int InputAmount = 0;
    float Duration = 0;
    float RemainingTime = 0;
    // Finished, outputs waiting.
    bool IsReadyToStore = false;
    // Rolled outputs not yet stored.
    NullableList<InventorySlotSaveData> PendingOutputs{std::in_place};

    // Floats are compared exactly, so two jobs that differ by a fraction of a second in
    // RemainingTime are unequal.
    bool operator==(const BioRootProcessingJobSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
