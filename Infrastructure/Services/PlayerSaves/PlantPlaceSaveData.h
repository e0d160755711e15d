/*
 * Saved state of one plant place; occupancy has its own flag, kept apart from the nullable id of
 * the plant.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct PlantPlaceSaveData {
    NullableString ObjectId;
    NullableString PlantItemId;
    bool IsOccupied = false;
    float PlantHealth = 0;
    int PlantQuality = 0;

    bool operator==(const PlantPlaceSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
