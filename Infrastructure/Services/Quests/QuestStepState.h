/*
 * Names the three stages a quest step can be in.
 */
#pragma once

namespace Infrastructure::Services::Quests {

enum class QuestStepState {
    Inactive = 0,
    Active = 1,
    Completed = 2,
};

} // namespace Infrastructure::Services::Quests
