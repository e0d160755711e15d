/*
 * Stores a door's open flag beside an object id that is null until set.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct SimpleDoorSaveData {
    NullableString ObjectId;
    bool IsOpen = false;

    bool operator==(const SimpleDoorSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
