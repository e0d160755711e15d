/*
 * Carries one quest's progress between QuestController and the save tree; a fresh record has null
 * texts, step index -1 and neither flag set.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct QuestProgressSaveData {
    NullableString QuestId;
    NullableString QuestName;
    NullableString CurrentStepId;
    int CurrentStepIndex = -1;
    int CurrentStepProgress = 0;
    bool IsStarted = false;
    bool IsCompleted = false;

    bool operator==(const QuestProgressSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
