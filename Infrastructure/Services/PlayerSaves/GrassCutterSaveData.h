/*
 * Saved state of one grass cutter: its id, lane, consumed and moving flags, and pose. Two records
 * are equal only when each field matches, position and rotation included.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/SerializableQuaternion.h"
#include "Infrastructure/Services/PlayerSaves/SerializableVector3.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct GrassCutterSaveData {
    NullableString ObjectId;
    int LaneIndex = 0;
    bool IsConsumed = false;
    bool IsMoving = false;
    SerializableVector3 Position;
    SerializableQuaternion Rotation;

    bool operator==(const GrassCutterSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
