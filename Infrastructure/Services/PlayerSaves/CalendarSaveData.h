/*
 * Saved day and hour; a fresh record starts on day 1 at hour 5.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct CalendarSaveData {
    int DayIndex = 1;
    float Hour = 5.0f;

    bool operator==(const CalendarSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
