/*
 * Groups the flags of a run and one day index as plain values, so no member can be null. A default
 * record has the day at 0 and its flags false, and equality compares member by member.
 */
#pragma once

#include "Infrastructure/Services/PlayerSaves/SaveNullable.h"

namespace Infrastructure::Services::PlayerSaves {

struct RunStateSaveData {
    bool IsGameOver = false;
    int DefeatDayIndex = 0;
    bool GardenGoalAcknowledged = false;
    bool ShovelQuestUnlocked = false;
    bool ShovelDelivered = false;
    bool ShovelClaimed = false;
    bool ShovelIntroAcknowledged = false;
    bool CrawlerQuestUnlocked = false;
    bool CrawlerGiftClaimed = false;
    bool CrawlerEncounterSurvived = false;
    bool RatingPromptShown = false;
    bool CommunityPromptShown = false;

    bool operator==(const RunStateSaveData&) const = default;
};

} // namespace Infrastructure::Services::PlayerSaves
