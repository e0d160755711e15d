/*
 * Saved form of a placed pot: where it stands and, nested, the state of the plant pot itself.
 */
#pragma once
#include "Infrastructure/Services/PlayerSaves/PlantPotSaveData.h"
#include "Infrastructure/Services/PlayerSaves/SerializableQuaternion.h"
#include "Infrastructure/Services/PlayerSaves/SerializableVector3.h"
#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct PlacedPotSaveData {
    NullableString ObjectId;
    SerializableVector3 Position;
    SerializableQuaternion Rotation;
    // Starts present, as a valid tree needs: PlayerSaveFields.h marks PotState as required.
    Nullable<PlantPotSaveData> PotState{std::in_place};

    bool operator==(const PlacedPotSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
