/*
 * Saved state of one enemy: its ids, place on lane and path, health, door durability, wind motion
 * and pose. Equality covers each field and compares floats exactly.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/SerializableQuaternion.h"
#include "Infrastructure/Services/PlayerSaves/SerializableVector3.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct EnemySaveData {
    NullableString ObjectId;
    NullableString EnemyTypeId;
    int LaneIndex = 0;
    int PathIndex = 0;
    float Health = 0;
    // A DoorDurability of 0 cannot show by itself whether a value was stored, so a flag goes with
    // it.
    bool HasDoorDurability = false;
    float DoorDurability = 0;
    bool DoorHealthIncluded = false;
    float WindRecoveryDistanceRemaining = 0;
    float WindPushRemainingDistance = 0;
    float WindPushRemainingDuration = 0;
    SerializableVector3 Position;
    SerializableQuaternion Rotation;

    bool operator==(const EnemySaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
