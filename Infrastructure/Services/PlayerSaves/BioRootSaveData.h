/*
 * Saved state of one object, known by its id: unlocked lines, jobs and output storage.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/BioRootProcessingJobSaveData.h"
#include "Infrastructure/Services/PlayerSaves/InventorySaveData.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct BioRootSaveData {
    NullableString ObjectId;
    // Unlocked process lines.
    int ProcessingCapacity = 0;
    // This list and OutputStorage start present rather than null, so a fresh record is not equal
    // to one holding nulls.
    NullableList<BioRootProcessingJobSaveData> ProcessingJobs{std::in_place};
    Nullable<InventorySaveData> OutputStorage{std::in_place};

    bool operator==(const BioRootSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
