#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct DoorSaveData {
    // False until the door has been captured.
    bool HasState = false;
    bool IsOpen = false;
    bool IsBroken = false;
    float CurrentHealth = 0;

    bool operator==(const DoorSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
