/*
 * Describes one world item by ids, amount, quality and pose. The ids start null, while position
 * and rotation start at zero, so the pose alone cannot show whether it was set.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/SerializableQuaternion.h"
#include "Infrastructure/Services/PlayerSaves/SerializableVector3.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct WorldItemSaveData {
    NullableString ObjectId;
    NullableString ItemId;
    int Amount = 0;
    int Quality = 0;
    // The item's object is active in the world.
    bool Exists = false;
    SerializableVector3 Position;
    SerializableQuaternion Rotation;

    bool operator==(const WorldItemSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
