/*
 * Holds a pose as plain values; neither the vector nor the quaternion can be null, so HasTransform
 * is the member that marks a missing pose.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/SerializableQuaternion.h"
#include "Infrastructure/Services/PlayerSaves/SerializableVector3.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct PlayerTransformSaveData {
    bool HasTransform = false;
    SerializableVector3 Position;
    SerializableQuaternion Rotation;

    bool operator==(const PlayerTransformSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
